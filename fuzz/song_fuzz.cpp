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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::startInput("sound/fuzz.ztk", data, size);
  if (fuzzing::errorCodeOf([] { loadSong("fuzz.ztk"); }) != 0) return 0;
  musicEnabled = 1;
  const int rows = (song.lastOrderIndex + 1) * kRowsPerPattern + 1;
  fuzzing::errorCodeOf([rows] {
    for (int row = 0; row < rows; ++row) {
      writeMemoryByte(kTickCountAddress, 0);
      musicTick();
    }
  });
  return 0;
}
