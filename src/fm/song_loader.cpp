// The song loader: header, order list and up to 16 run-length coded patterns of 64 rows by
// 8 channels. Patterns the file does not mark keep what the previous song left in them.
#include "fm/song_loader.h"

#include <array>
#include <cstring>

#include "fm/sequencer.h"
#include "platform/platform.h"

Song song;

namespace {

const char* const kSongFolder = "sound\\";
constexpr char kMagic[] = "This is Zonkotrack!";
constexpr int kMagicLength = sizeof kMagic - 1;
constexpr int kSkippedAfterMagic = 2;
constexpr int kPatternSlots = 30;  // slots 16..29 exist in the format, not in the tables
constexpr int kChannels = 8;
constexpr int kLastRow = 63;
constexpr uint8_t kSlotPresent = 'Y';

// A flag byte past the end of the file reads as an absent slot.
bool slotPresent(int16_t handle) {
  uint8_t flag = 0;
  return readFileBytes(handle, &flag, 1) == 1 && flag == kSlotPresent;
}

void readMagic(int16_t handle) {
  std::array<uint8_t, kMagicLength> header{};
  const int32_t got = readFileBytes(handle, header.data(), kMagicLength);
  if (got != kMagicLength || std::memcmp(header.data(), kMagic, kMagicLength) != 0)
    raiseError(kFileNotFound);
}

void storeCell(int slot, int row, int channel, int16_t instrument, int16_t note) {
  song.patternInstruments(slot, row, channel) = instrument;
  song.patternNotes(slot, row, channel) = note;
}

// One channel's rows 0..63: runs of empty rows, each followed by an event row.
void readChannelStream(int16_t handle, int slot, int channel) {
  int row = -1;
  for (;;) {
    const int run = takeFileByte(handle);
    for (int k = 0; k < run; ++k) {
      ++row;
      storeCell(slot, row, channel, 0, 0);
      if (row == kLastRow) return;
    }
    ++row;
    const int16_t instrument = takeFileByte(handle);
    song.patternInstruments(slot, row, channel) = instrument;
    song.patternNotes(slot, row, channel) = takeFileByte(handle);
    if (row == kLastRow) return;
  }
}

}  // namespace

void loadSong(const std::string& name) {
  silenceAllChannels();
  const int16_t handle = openRaw(kSongFolder + name);
  readMagic(handle);
  std::array<uint8_t, kSkippedAfterMagic> skipped{};
  readFileBytes(handle, skipped.data(), kSkippedAfterMagic);
  song.lastOrderIndex = takeFileByte(handle);
  for (int i = 0; i <= song.lastOrderIndex; ++i) {
    const int16_t pattern = takeFileByte(handle);
    song.orderList[i] = pattern;
  }
  for (int slot = 0; slot < kPatternSlots; ++slot) {
    if (!slotPresent(handle)) continue;
    for (int channel = 0; channel < kChannels; ++channel) readChannelStream(handle, slot, channel);
  }
  closeFile(handle);
  sequencer.orderPosition = 0;
  sequencer.currentPattern = song.orderList[0];
  sequencer.currentRow = 0;
}

void resetSong() {
  song.lastOrderIndex = 0;
  song.orderList.fill(0);
  song.patternInstruments.fill(0);
  song.patternNotes.fill(0);
}
