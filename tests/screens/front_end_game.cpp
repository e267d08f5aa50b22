// The front-end test game directory.
#include "screens/front_end_game.h"

#include "support/image_files.h"
#include "support/user_config_files.h"

namespace testing_support {
namespace {

constexpr int kInstrumentFileBytes = 5773;

// A song that loads and plays empty rows: header, two skipped bytes, one order entry.
std::string emptySong() {
  // The zero bytes are added by count, because a string literal converted to std::string stops at
  // its first zero.
  return std::string("This is Zonkotrack!") + std::string(2, '\0') + std::string(2, '\0');
}

// A song whose channel 0 plays a note on every row, so that each played row writes registers.
std::string notesSong() {
  std::string song = emptySong() + "Y";
  // 64 rows of 3 bytes make 192. The braces build each row from single characters, which keeps its
  // leading zero byte.
  for (int row = 0; row < 64; ++row) song += std::string{'\0', '\1', '\x30'};
  return song + std::string(7, '\x40');
}

std::string errorTexts() {
  std::string text;
  for (int i = 1; i <= 80; ++i) text += "Error text " + std::to_string(i) + "\r\n";
  return text;
}

std::string titlePicture() {
  Sheet sheet;
  sheet.fillRect(0, 40, 320, 31, kTitleLabelColour);
  sheet.fillRect(0, 178, 320, 22, kTitleStripColour);
  return sheet.imageFile();
}

std::string recordingPicture() {
  Sheet sheet;
  sheet.fillRect(0, 0, 320, 200, kRecordingPictureColour);
  return sheet.imageFile();
}

// Glyphs start at '!', so '!' is 0 and 'A' is 32. The cast keeps codes above 127 from turning
// negative; blanks and control codes have no glyph and give a negative index.
int glyphIndexOf(char c) { return static_cast<unsigned char>(c) - 33; }

}  // namespace

void writeFrontEndGame(const TempDir& game, const std::string& scrollText) {
  game.write("verify.tmp", "abc");
  game.write("user.cfg", freshUserConfig());
  game.write("sound/instrmnt.dat", std::string(kInstrumentFileBytes, '\0'));
  game.write("sound/pinapple.ztk", notesSong());
  game.write("sound/hbeat.ztk", notesSong());
  game.write("sound/opt-x.ztk", emptySong());
  // 0x80 is the midpoint of unsigned 8-bit sound, so every sample is silent and only its length
  // sets it apart.
  game.write("sound/rev.snd", std::string(10, '\x80'));
  game.write("sound/blimztob.snd", std::string(20, '\x80'));
  game.write("sound/ohno.snd", std::string(30, '\x80'));
  game.write("sound/click.snd", std::string(kClickSampleBytes, '\x80'));
  game.write("sound/buy.snd", std::string(kBuzzSampleBytes, '\x80'));
  game.write("data/keyb.prg", imageFileBytes(std::string(512, '\0')));
  game.write("data/errs.txt", errorTexts());
  game.write("data/scroll.txt", scrollText);
  game.write("graphics/buy.bin", standardFontSheet().imageFile());
  game.write("graphics/blimztit.pal", paletteBytes());
  game.write("graphics/blimztit.bin", titlePicture());
  game.write("graphics/recmenu.bin", recordingPicture());
  game.write("graphics/menu.bin", Sheet().imageFile());
}

// The added 1 is the empty column after the ink. A blank has no glyph, and at() throws for it.
int glyphWidthOf(char c) {
  return standardGlyphWidths().at(static_cast<size_t>(glyphIndexOf(c))) + 1;
}

int textWidth(const std::string& text) {
  int width = 0;
  for (char c : text) width += static_cast<unsigned char>(c) <= 32 ? 8 : glyphWidthOf(c);
  return width;
}

int centredXOf(const std::string& text) { return (320 - textWidth(text)) / 2; }

// Glyph indexes run through the upper band first; the lower band counts from 0 again, hence the
// subtraction.
uint8_t glyphInkColour(char c) {
  const int k = glyphIndexOf(c);
  return k < kUpperBand.glyphs ? glyphColour(kUpperBand, k)
                               : glyphColour(kLowerBand, k - kUpperBand.glyphs);
}

// Rounded down to a whole microsecond: refresh 1 starts at 14268, refresh 2 at 28536.
int64_t refreshStartUs(int64_t k) { return k * 1000000000 / 70086; }

int64_t refreshAtOrAfter(int64_t us) {
  // The estimate rounds down, so it can fall short but not overshoot, and the loop steps up to the
  // answer. For 14269 it gives 1, which starts at 14268, so the result is 2.
  int64_t k = us * 70086 / 1000000000;
  while (refreshStartUs(k) < us) ++k;
  return k;
}

// Cutting to whole milliseconds lands between 8 and 9 ms into a refresh of about 14.3 ms; refresh
// 1 gives 23.
int64_t midFrameMs(int64_t k) { return (refreshStartUs(k) + 9000) / 1000; }

nlohmann::json readDump(const std::string& path) {
  // With exceptions turned off, malformed text yields a discarded value instead of a throw.
  return nlohmann::json::parse(readFile(path), nullptr, false);
}

}  // namespace testing_support
