// Screen services: palette port sequences, palette files, numbers, text and modes.
#include "screen/screen_services.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/platform.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

// Checks palettes, printed numbers, text output, mode changes and the retrace wait through what
// reaches the adapter. Palette tests compare the recorded port writes as well as the resulting
// colour table, because order and raw values show only in the trace. Text tests print through the
// services and read the cells back, along with the shared textState that holds cursor and colours.
// Tracing has to be started before the call under test.
class ScreenServicesTest : public MachineTest {
 protected:
  platform::Vga& vga() { return platform::machine().vga(); }
  // Takes a row counted from 1, as setCursor does, and converts it to the adapter's cells, which
  // count from 0. The result has the full row width, trailing blanks included.
  std::string row(int r) {
    std::string s;
    for (int c = 0; c < platform::kTextColumns; ++c)
      s += static_cast<char>(vga().cell(r - 1, c).character);
    return s;
  }
};

TEST_F(ScreenServicesTest, PaletteFileIsSentIndexThenThreeComponentsPerEntry) {
  std::string bytes;
  for (int i = 0; i < 768; ++i) bytes += static_cast<char>((i * 7) & 0xFF);
  dir.write("graphics/TITLE.PAL", bytes);
  startTrace();
  loadPalette("graphics\\title.pal");
  const auto lines = traceLines();
  // Must stop the test on a wrong count, because the loop below indexes the lines directly: 256
  // entries with one index write and three component writes each.
  ASSERT_EQ(lines.size(), 256u * 4);
  for (int index = 0; index < 256; ++index) {
    char expect[16];
    std::snprintf(expect, sizeof expect, "W 03C8 %02X", index);
    EXPECT_EQ(lines[index * 4], expect);
    for (int c = 0; c < 3; ++c) {
      std::snprintf(expect, sizeof expect, "W 03C9 %02X", (index * 3 + c) * 7 & 0xFF);
      EXPECT_EQ(lines[index * 4 + 1 + c], expect);
      // Only the low six bits of each component take effect.
      EXPECT_EQ(vga().dac[index][c], ((index * 3 + c) * 7) & 0x3F);
    }
  }
}

TEST_F(ScreenServicesTest, ShortPaletteSetsWhatItHasThenRaises5) {
  // 767 = 255 * 3 + 2, so only the last component of entry 255 is missing. It keeps its default
  // value while the two before it are already set.
  dir.write("p.pal", std::string(767, '\x11'));
  EXPECT_EQ(errorCodeOf([] { loadPalette("p.pal"); }), 5);
  EXPECT_EQ(vga().dac[254], (platform::Rgb{0x11, 0x11, 0x11}));
  EXPECT_EQ(vga().dac[255][0], 0x11);
  EXPECT_EQ(vga().dac[255][1], 0x11);
  EXPECT_EQ(vga().dac[255][2], platform::defaultVgaPalette()[255][2]);
}

TEST_F(ScreenServicesTest, MissingPaletteLeavesAnEmptyFileAndFailsAgainTheSameWay) {
  const auto before = vga().dac;
  EXPECT_EQ(errorCodeOf([] { loadPalette("missing.pal"); }), 5);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "missing.pal"));
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "missing.pal"), 0u);
  closeAllFiles();
  // The file now exists but is empty, so this attempt takes a different path from the first and
  // must still give 5. Only a missing folder gives 76.
  EXPECT_EQ(errorCodeOf([] { loadPalette("missing.pal"); }), 5);
  EXPECT_EQ(errorCodeOf([] { loadPalette("nofolder\\x.pal"); }), 76);
  EXPECT_EQ(vga().dac, before);
}

TEST_F(ScreenServicesTest, BlackPaletteAndPaletteEntryPortSequences) {
  startTrace();
  blackPalette();
  auto lines = traceLines();
  ASSERT_EQ(lines.size(), 1024u);
  EXPECT_EQ(lines[4 * 200], "W 03C8 C8");
  EXPECT_EQ(lines[4 * 200 + 3], "W 03C9 00");
  stopTrace();
  // Restarting drops the 1024 earlier lines, so the comparison sees just the four writes of one
  // entry.
  startTrace();
  setPaletteEntry(0, 0, 0, 12);
  EXPECT_EQ(traceLines(),
            (std::vector<std::string>{"W 03C8 00", "W 03C9 00", "W 03C9 00", "W 03C9 0C"}));
  // Components go up to 63. Unlike loadPalette, which passes larger bytes on to be masked, this
  // call refuses 64 and leaves the entry as it was.
  EXPECT_EQ(errorCodeOf([] { setPaletteEntry(0, 0, 64, 0); }), 5);
  EXPECT_EQ(vga().dac[0], (platform::Rgb{0, 0, 12}));
}

TEST_F(ScreenServicesTest, DefaultPaletteMatchesTheVideoBiosLayout) {
  const auto& p = platform::defaultVgaPalette();
  EXPECT_EQ(p[6], (platform::Rgb{42, 21, 0}));
  EXPECT_EQ(p[16], (platform::Rgb{0, 0, 0}));
  EXPECT_EQ(p[31], (platform::Rgb{63, 63, 63}));
  EXPECT_EQ(p[32], (platform::Rgb{0, 0, 63}));   // first hue: blue at full intensity
  EXPECT_EQ(p[40], (platform::Rgb{63, 0, 0}));   // red
  // Each intensity takes 72 entries: 32 + 72 = 104, 104 + 72 = 176, and 176 + 72 = 248, where the
  // black remainder starts.
  EXPECT_EQ(p[104], (platform::Rgb{0, 0, 28}));  // second intensity
  EXPECT_EQ(p[176], (platform::Rgb{0, 0, 16}));  // third intensity
  for (int i = 248; i < 256; ++i) EXPECT_EQ(p[i], (platform::Rgb{0, 0, 0}));
}

TEST(ConsoleNumber, SignDigitsAndOneTrailingBlank) {
  struct Case {
    double value;
    const char* text;
  };
  // The first place is kept for the sign, a blank when the number isn't negative. A fraction below
  // one loses its leading zero, so -0.25 becomes "-.25 ".
  for (const Case c : {Case{5, " 5 "}, Case{-5, "-5 "}, Case{0, " 0 "}, Case{16020, " 16020 "},
                       Case{192240, " 192240 "}, Case{1.5, " 1.5 "}, Case{-0.25, "-.25 "}})
    EXPECT_EQ(consoleNumber(c.value), c.text) << c.value;
  EXPECT_EQ(consoleNumber(int32_t{-32768}), "-32768 ");
  EXPECT_EQ(consoleNumber(int32_t{5000000}), " 5000000 ");
}

TEST_F(ScreenServicesTest, Character13MovesToTheNextRowLikeALineEnd) {
  setCursor(5, 10);
  printText("x", false);
  // The x ended without a line end, so the cursor is still on row 5. Character 13 takes it to row
  // 6, column 1, and the line end after the word takes it to row 7.
  printText("\rWord", true);
  EXPECT_EQ(row(5).substr(0, 11), std::string(9, ' ') + "x ");
  EXPECT_EQ(row(6).substr(0, 5), "Word ");
  EXPECT_EQ(textState.row, 7);
  EXPECT_EQ(textState.column, 1);
}

TEST_F(ScreenServicesTest, PrintNumberWithLineEndAndColours) {
  setTextColour(15, 4);
  printNumber(int16_t{5}, true);
  printNumber(int16_t{-5}, false);
  EXPECT_EQ(row(1).substr(0, 4), " 5  ");
  EXPECT_EQ(row(2).substr(0, 4), "-5  ");
  // The background is in the high four bits and the foreground in the low four: 4 * 16 + 15 =
  // 0x4F.
  EXPECT_EQ(vga().cell(0, 0).attribute, 0x4F);
}

TEST_F(ScreenServicesTest, SettingTheActiveModeKeepsPictureAndPalette) {
  setScreenMode(ScreenMode::Graphics320x200);
  vga().videoMemory[100] = 9;
  setPaletteEntry(3, 1, 2, 3);
  // Asking for the mode already active must not clear memory or reload the palette. The later
  // change to text mode does bring the default palette back.
  setScreenMode(ScreenMode::Graphics320x200);
  EXPECT_EQ(vga().videoMemory[100], 9);
  EXPECT_EQ(vga().dac[3], (platform::Rgb{1, 2, 3}));
  EXPECT_EQ(textState.foreground, 15);
  setScreenMode(ScreenMode::Text80x25);
  EXPECT_EQ(vga().mode(), ScreenMode::Text80x25);
  EXPECT_EQ(vga().dac[3], platform::defaultVgaPalette()[3]);
}

TEST_F(ScreenServicesTest, RestoreTextScreenClearsEvenInTextMode) {
  setTextColour(4, 1);
  printText("some text", true);
  // Text mode is already active, and setScreenMode alone would keep the screen. Clearing and
  // resetting colours and cursor therefore can't depend on a mode change.
  restoreTextScreen();
  EXPECT_EQ(row(1), std::string(80, ' '));
  EXPECT_EQ(vga().cell(0, 0).attribute, 0x07);
  EXPECT_EQ(textState.row, 1);
  EXPECT_EQ(textState.column, 1);
  EXPECT_EQ(textState.foreground, 7);
  EXPECT_EQ(textState.background, 0);
}

TEST_F(ScreenServicesTest, GraphicsTextDrawsInItsEightByEightCell) {
  setScreenMode(ScreenMode::Graphics320x200);
  setTextColour(23);
  setCursor(2, 3);
  printText("A", false);
  int ink = 0;
  // Row 2, column 3 covers y from (2 - 1) * 8 = 8 and x from (3 - 1) * 8 = 16, eight pixels each
  // way.
  for (int y = 8; y < 16; ++y)
    for (int x = 16; x < 24; ++x) {
      const uint8_t v = vga().videoMemory[y * 320 + x];
      EXPECT_TRUE(v == 0 || v == 23);
      ink += v == 23;
    }
  // A loose lower bound proves that a glyph was drawn without tying the test to its exact shape.
  EXPECT_GT(ink, 10);
  EXPECT_EQ(vga().videoMemory[7 * 320 + 16], 0);
}

TEST_F(ScreenServicesTest, RetraceWaitEndsAtTheNextRetraceStart) {
  auto& clock = platform::machine().clock();
  clock.runUntil(1000);
  waitVerticalRetrace();
  const int64_t afterFirst = clock.nowUs();
  EXPECT_GE(afterFirst, platform::Vga::refreshStartUs(1));
  // The wait may overshoot the start a little but must end within the pulse; otherwise the second
  // wait below would run on to the next refresh.
  EXPECT_LT(afterFirst, platform::Vga::refreshStartUs(1) + platform::kRetracePulseUs);
  // Inside the pulse the wait returns at once.
  waitVerticalRetrace();
  EXPECT_LE(clock.nowUs(), afterFirst + 2);
}

}  // namespace
