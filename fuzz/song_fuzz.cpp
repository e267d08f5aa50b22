// Fuzz target: any bytes as a song, loaded and played by musicTick through its whole order
// list and back to the start, as the menus play it.
// seeds: sound/*.ztk
#include "fm/fm_chip.h"
#include "fm/sequencer.h"
#include "fm/song_loader.h"
#include "fuzz_machine.h"

namespace {
constexpr uint32_t kTickCountAddress = 0x00440;  // the BIOS tick count's low byte
}  // namespace

// Every order position's pattern is played on its first and its last row, so that the whole
// order list and the wrap to its start run in a few hundred rows instead of thousands; the
// first pattern is played through. The machine has no FM chip: the sequencer never looks at
// what the chip answers, and its register writes hold nothing the chip could fault on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::startInput("sound/fuzz.ztk", data, size, fuzzing::FmChip::Absent);
  resetFmChipState();
  resetSong();
  resetSequencer();
  if (fuzzing::errorCodeOf([] { loadSong("fuzz.ztk"); }) != 0) return 0;
  musicEnabled = 1;
  const int rows = kRowsPerPattern + 2 * (song.lastOrderIndex + 1) + 1;
  fuzzing::errorCodeOf([rows] {
    for (int row = 0; row < rows; ++row) {
      if (row > kRowsPerPattern && sequencer.currentRow == 1)
        sequencer.currentRow = kRowsPerPattern - 1;
      writeMemoryByte(kTickCountAddress, 0);
      musicTick();
    }
  });
  return 0;
}
