// Intro data set writers.
#include "support/intro_files.h"

#include "support/fm_files.h"
#include "support/image_files.h"

namespace testing_support {

// Builds the intro's files as bytes and writes them below a TempDir: numbered frames that are each
// one solid block in their own colour, a one-pattern song, a palette and an instrument bank. Frame
// numbers are padded to at least three digits, so 7 gives intro007 and 1000 keeps its four.
std::string frameFileName(int n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "intro/intro" + digits + ".zfr";
}

std::string frameFileBytes(int n, uint16_t width, uint16_t height) {
  return imageFileBytes(solidBlockBytes(width, height, frameColour(n)));
}

void writeFrames(const TempDir& game, int count, uint16_t width, uint16_t height) {
  for (int n = 1; n <= count; ++n) game.write(frameFileName(n), frameFileBytes(n, width, height));
}

void writeIntroSong(const TempDir& game) {
  std::vector<SongEvent> notes;
  // Rows 0 to 62 in steps of 2 give 32 notes; row % 12 takes six values, so the notes repeat 48,
  // 50 up to 58.
  for (int row = 0; row < 64; row += 2)
    notes.push_back({row, 1, static_cast<uint8_t>(48 + row % 12)});
  game.write("sound/intro.ztk", songHeader({0}) + patternSlot({notes}));
}

void writeAudibleInstrumentBank(const TempDir& game) {
  // Values in bank order, modulator then carrier for each: characteristic (sustained),
  // level, attack/decay, sustain/release, wave select; then feedback/connection.
  game.write(
      "sound/instrmnt.dat", instrumentBankBytes(kBankFileBytes, [](int instrument, int value) {
        // Eleven values, so for instrument 1 `value` must stay within 0 to 10.
        constexpr int kVoice[11] = {0x21, 0x21, 0x10, 0x00, 0xF4, 0xF4, 0x55, 0x55, 0, 0, 0x00};
        return instrument == 1 ? kVoice[value] : 0;
      }));
}

void writeIntroData(const TempDir& game, int frames) {
  writeIntroSong(game);
  game.write("intro/intro.pl2", paletteBytes());
  writeFrames(game, frames);
}

}  // namespace testing_support
