// The bitmap font: glyphs cut from small synthetic font sheets, texts drawn and centred.
#include "screen/bitmap_font.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "screen/pictures.h"
#include "screen/screen_services.h"
#include "support/image_files.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

// Builds the bitmap font from synthetic sheets in the test's own directory, then checks the result
// through glyph widths, returned error codes and the pixels left in video memory. Glyph k stands
// for character 33 + k, so the 32 glyphs of the upper band run from "!" to "@" and the 26 of the
// lower band from "A" to "Z". A sheet must be written before the build, and the build must come
// before any drawing or centring that expects glyphs. Helpers compare the screen with the widths
// and colours the sheet was drawn from, and three parameterized suites cover bad sheets, drawn
// texts and centring.
constexpr int kUpperHeight = 15;
constexpr int kLowerHeight = 17;

class BitmapFontTest : public MachineTest {
 protected:
  // Valid for x 0 to 319 only: x = 320 would quietly read column 0 of the next row.
  static uint8_t at(int x, int y) {
    return vgaAdapter().videoMemory[static_cast<size_t>(y * 320 + x)];
  }
  void writeSheet(const Sheet& sheet) { dir.write("graphics/buy.bin", sheet.imageFile()); }
  void buildStandardFont() {
    writeSheet(standardFontSheet());
    buildBitmapFont();
  }
  static int glyphHeight(int k) { return k < kUpperBand.glyphs ? kUpperHeight : kLowerHeight; }
  // Colours are numbered within a band, so a lower band glyph first loses the 32 of the upper
  // band: k = 33 asks for colour 1 of the lower band.
  static uint8_t colourOf(int k) {
    return k < kUpperBand.glyphs ? glyphColour(kUpperBand, k)
                                 : glyphColour(kLowerBand, k - kUpperBand.glyphs);
  }
  // Glyph k of the standard sheet as drawn at (x, y): its ink, then its one empty column.
  static void expectStandardGlyphAt(int k, int x, int y) {
    // These widths count ink alone; glyphWidth gives one more, for the empty column.
    const int ink = standardGlyphWidths()[static_cast<size_t>(k)];
    // The column loop runs to ink inclusive, so the empty column must have been drawn black too. A
    // failed ASSERT leaves this helper at the first wrong pixel, but the calling test goes on.
    for (int row = 0; row < glyphHeight(k); ++row)
      for (int column = 0; column <= ink; ++column)
        ASSERT_EQ(at(x + column, y + row), column < ink ? colourOf(k) : 0)
            << "glyph " << k << " at " << column << "," << row;
  }
  // Counts over the whole 320 x 200 screen, so it tells something about a drawn text only when the
  // background is colour 0.
  static int countNonZero() {
    int n = 0;
    for (int i = 0; i < 64000; ++i) n += vgaAdapter().videoMemory[static_cast<size_t>(i)] != 0;
    return n;
  }
};

TEST_F(BitmapFontTest, CutsEveryGlyphWithItsEmptyColumnAndLeavesABlackScreen) {
  // Alters one palette entry first, so that the palette check below shows the build put the
  // default back.
  setPaletteEntry(5, 1, 2, 3);
  buildStandardFont();
  const auto ink = standardGlyphWidths();
  for (int k = 0; k < 58; ++k)
    EXPECT_EQ(glyphWidth(static_cast<int16_t>(k)), ink[static_cast<size_t>(k)] + 1) << k;
  EXPECT_EQ(countNonZero(), 0);
  EXPECT_EQ(vgaAdapter().dac, platform::defaultVgaPalette());
  EXPECT_EQ(currentScreenMode(), ScreenMode::Graphics320x200);
  for (int k = 0; k < 58; ++k) {
    // Clears the previous glyph; otherwise the count over the whole screen would include its ink.
    fillBox(0, 0, 319, 199, 0);
    int16_t x = 10;
    std::string text(1, static_cast<char>(33 + k));
    drawText(x, 20, text);
    expectStandardGlyphAt(k, 10, 20);
    EXPECT_EQ(x, 10 + ink[static_cast<size_t>(k)] + 1);
    // Glyph ink is a solid rectangle, so width times height is the exact number of coloured
    // pixels; a larger count means stray drawing.
    EXPECT_EQ(countNonZero(), ink[static_cast<size_t>(k)] * glyphHeight(k))
        << "nothing else drawn, glyph " << k;
  }
}

TEST_F(BitmapFontTest, EachBuildGivesTheSameFontAndAFailedLoadKeepsIt) {
  buildStandardFont();
  const auto ink = standardGlyphWidths();
  buildBitmapFont();
  EXPECT_EQ(glyphWidth(32), ink[32] + 1);
  // Replaces the good sheet with one that fails to load. The widths and pixels checked afterwards
  // must still come from the earlier build.
  dir.write("graphics/buy.bin", imageFileBytes(std::string(100, '\1'), 64000));
  EXPECT_EQ(errorCodeOf([] { buildBitmapFont(); }), 54);
  EXPECT_EQ(glyphWidth(32), ink[32] + 1);
  fillBox(0, 0, 319, 199, 0);
  int16_t x = 0;
  std::string text = "A";
  drawText(x, 0, text);
  expectStandardGlyphAt(32, 0, 0);
}

struct SheetFailure {
  const char* name;
  std::function<void(TempDir&)> write;
  int16_t expectedCode;
};

// GoogleTest finds this by the argument's type and prints the case name in place of the raw bytes
// of the struct.
void PrintTo(const SheetFailure& c, std::ostream* os) { *os << c.name; }

class BadFontSheet : public BitmapFontTest, public ::testing::WithParamInterface<SheetFailure> {};

// No standard sheet is written first: the case's own function decides what exists, which is how
// one case can leave the graphics folder out altogether.
TEST_P(BadFontSheet, EndsWithItsCode) {
  GetParam().write(dir);
  EXPECT_EQ(errorCodeOf([] { buildBitmapFont(); }), GetParam().expectedCode);
}

// A standard sheet with one band's glyph widths replaced.
std::function<void(TempDir&)> sheetWith(const FontBand& band, const std::vector<int>& widths) {
  // Captures by value, because the function is stored in the test parameter and runs long after
  // the arguments of sheetWith are gone.
  return [band, widths](TempDir& d) {
    Sheet sheet = standardFontSheet();
    // Wipes all the rows tested for ink before redrawing. Old ink left there would fill the empty
    // columns that separate the new glyphs.
    sheet.fillRect(0, band.firstRow, 320, band.testedRows, 0);
    drawFontBand(sheet, band, widths);
    d.write("graphics/buy.bin", sheet.imageFile());
  };
}

// `count` glyphs three columns wide, glyph k (when k >= 0) `width` wide.
std::vector<int> widthsWith(int count, int k, int width) {
  // Three columns and a gap keep the band well inside 320: 31 x 4 + 23 = 147 columns even with one
  // glyph of 22. A k of -1 leaves all widths alike; otherwise k must be below count.
  std::vector<int> widths(static_cast<size_t>(count), 3);
  if (k >= 0) widths[static_cast<size_t>(k)] = width;
  return widths;
}

// Code 0 means the build succeeds. The "missing" case writes another file so that the folder
// exists, which separates 53 from the 76 of an absent folder. The size limits are tried from both
// sides of 340 bytes: in the upper band 21 columns of ink need 4 + 22 x 15 = 334 and fit; in the
// lower band 18 need 4 + 19 x 17 = 327 and fit, while 19 need 4 + 20 x 17 = 344 and fail.
INSTANTIATE_TEST_SUITE_P(
    Sheets, BadFontSheet,
    ::testing::Values(
        SheetFailure{"missing", [](TempDir& d) { d.write("graphics/other.bin", ""); }, 53},
        SheetFailure{"noGraphicsFolder", [](TempDir&) {}, 76},
        SheetFailure{"headerShort",
                     [](TempDir& d) { d.write("graphics/buy.bin", std::string("\xFD\0\xA0", 3)); },
                     54},
        SheetFailure{"truncated",
                     [](TempDir& d) {
                       d.write("graphics/buy.bin",
                               standardFontSheet().imageFile().substr(0, 60000));
                     },
                     54},
        // 31 glyphs where 32 are needed: the scan reaches the edge of the sheet.
        SheetFailure{"upperBandShort", sheetWith(kUpperBand, widthsWith(31, -1, 0)), 9},
        SheetFailure{"lowerBandShort", sheetWith(kLowerBand, widthsWith(25, -1, 0)), 9},
        // A last glyph whose ink reaches the last column has no empty column to end it.
        SheetFailure{"inkToTheLastColumn",
                     [](TempDir& d) {
                       Sheet sheet = standardFontSheet();
                       sheet.fillRect(0, kLowerBand.firstRow, 320, kLowerBand.testedRows, 0);
                       drawFontBand(sheet, kLowerBand, widthsWith(25, -1, 0));
                       // Stands in for the 26th glyph: columns 300 to 319 are inked, so the scan
                       // finds its start but no end.
                       sheet.fillRect(300, kLowerBand.firstRow, 20, 3, 7);
                       d.write("graphics/buy.bin", sheet.imageFile());
                     },
                     9},
        // 22 columns of ink and the empty one: 4 + 23 x 15 bytes, more than a slot's 340.
        SheetFailure{"upperGlyphWiderThanASlot", sheetWith(kUpperBand, widthsWith(32, 5, 22)), 5},
        SheetFailure{"lowerGlyphWiderThanASlot", sheetWith(kLowerBand, widthsWith(26, 25, 19)), 5},
        SheetFailure{"upperGlyphFillingASlot", sheetWith(kUpperBand, widthsWith(32, 5, 21)), 0},
        SheetFailure{"lowerGlyphFillingASlot", sheetWith(kLowerBand, widthsWith(26, 25, 18)), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BitmapFontTest, AGlyphFillingItsSlotLeavesTheNextSlotAlone) {
  sheetWith(kUpperBand, widthsWith(32, 5, 21))(dir);
  buildBitmapFont();
  EXPECT_EQ(glyphWidth(5), 22);
  int16_t x = 0;
  // Glyph 6 sits in the slot after the full one and is drawn first, at 0. It is 3 + 1 columns
  // wide, so glyph 5 starts at x = 4, has its last ink at 4 + 20 and its empty column at 4 + 21.
  std::string text = "'&";  // glyphs 6 and 5
  drawText(x, 0, text);
  EXPECT_EQ(at(0, 0), glyphColour(kUpperBand, 6));
  EXPECT_EQ(at(4, 0), glyphColour(kUpperBand, 5));
  EXPECT_EQ(at(4 + 20, 14), glyphColour(kUpperBand, 5));
  EXPECT_EQ(at(4 + 21, 14), 0);
  EXPECT_EQ(x, 4 + 22);
}

TEST_F(BitmapFontTest, FirstGlyphStartingAtColumnOneIncludesColumnZero) {
  Sheet sheet = standardFontSheet();
  const auto ink = standardGlyphWidths();
  sheet.fillRect(0, kLowerBand.firstRow, 320, kLowerBand.testedRows, 0);
  // The last argument starts the band at column 1. The first glyph is still cut from column 0,
  // giving one blank column, the ink and the closing column; glyph 33 keeps its usual width.
  drawFontBand(sheet, kLowerBand, {ink.begin() + 32, ink.end()}, 1);
  writeSheet(sheet);
  buildBitmapFont();
  EXPECT_EQ(glyphWidth(32), 1 + ink[32] + 1);
  EXPECT_EQ(glyphWidth(33), ink[33] + 1);
  int16_t x = 0;
  std::string text = "A";
  drawText(x, 100, text);
  for (int row = 0; row < kLowerHeight; ++row) {
    EXPECT_EQ(at(0, 100 + row), 0);
    EXPECT_EQ(at(1, 100 + row), glyphColour(kLowerBand, 0));
    EXPECT_EQ(at(ink[32], 100 + row), glyphColour(kLowerBand, 0));
    EXPECT_EQ(at(ink[32] + 1, 100 + row), 0);
  }
}

TEST_F(BitmapFontTest, TwoEmptyColumnsAtTheStartGiveABlankTwoPixelGlyph) {
  Sheet sheet = standardFontSheet();
  const auto ink = standardGlyphWidths();
  sheet.fillRect(0, kUpperBand.firstRow, 320, kUpperBand.testedRows, 0);
  // With ink starting at column 2, columns 0 and 1 become a glyph of their own. Each drawn glyph
  // then lies one place later, and the band's last one is no longer reached.
  drawFontBand(sheet, kUpperBand, {ink.begin(), ink.begin() + 32}, 2);
  writeSheet(sheet);
  buildBitmapFont();
  EXPECT_EQ(glyphWidth(0), 2);
  EXPECT_EQ(glyphWidth(1), ink[0] + 1);  // the sheet's first glyph moved up one place
  // A background other than black shows that the blank glyph really writes its 2 x 15 pixels and
  // nothing beside or below them.
  fillBox(0, 0, 319, 199, 9);
  int16_t x = 50;
  std::string text = "!";
  drawText(x, 50, text);
  for (int row = 0; row < kUpperHeight; ++row)
    for (int column = 0; column < 2; ++column) EXPECT_EQ(at(50 + column, 50 + row), 0);
  EXPECT_EQ(at(52, 50), 9);
  EXPECT_EQ(at(50, 50 + kUpperHeight), 9);
}

TEST_F(BitmapFontTest, InkOnlyInTheTestedRowsBelowTheGlyphWidensItButIsNotCaptured) {
  const auto ink = standardGlyphWidths();
  // Glyphs two columns apart; the first column after glyph 0 gets ink in row 180 only, so
  // the glyph ends one column later.
  Sheet sheet;
  drawFontBand(sheet, kUpperBand, {ink.begin(), ink.begin() + 32}, 0, 2);
  drawFontBand(sheet, kLowerBand, {ink.begin() + 32, ink.end()});
  // Row 180 is tested for ink but lies below the 15 rows copied. The column no longer counts as
  // empty, so the second gap column ends the glyph. With the usual single gap, glyph 0 would have
  // run on into glyph 1.
  sheet.set(ink[0], 180, 44);
  writeSheet(sheet);
  buildBitmapFont();
  EXPECT_EQ(glyphWidth(0), ink[0] + 2);
  EXPECT_EQ(glyphWidth(1), ink[1] + 1);
  EXPECT_EQ(countNonZero(), 0);
  int16_t x = 0;
  std::string text = "!";
  drawText(x, 0, text);
  EXPECT_EQ(x, ink[0] + 2);
  for (int row = 0; row < kUpperHeight; ++row) {
    EXPECT_EQ(at(ink[0] - 1, row), glyphColour(kUpperBand, 0));
    EXPECT_EQ(at(ink[0], row), 0);
    EXPECT_EQ(at(ink[0] + 1, row), 0);
  }
}

TEST_F(BitmapFontTest, ABlankBetweenTwoLettersIsANineBySeventeenBlackBox) {
  buildStandardFont();
  const auto ink = standardGlyphWidths();
  fillBox(0, 0, 319, 199, 9);
  int16_t x = 20;
  std::string text = "a b";
  drawText(x, 30, text);
  EXPECT_EQ(text, "A B");
  const int widthA = ink[32] + 1, widthB = ink[33] + 1;
  EXPECT_EQ(x, 20 + widthA + 8 + widthB);
  expectStandardGlyphAt(32, 20, 30);
  expectStandardGlyphAt(33, 20 + widthA + 8, 30);
  // Only eight columns are checked, because x advances by 8 and the ink of "B" begins on the
  // ninth.
  const int blankX = 20 + widthA;
  for (int row = 0; row < 17; ++row)
    for (int column = 0; column < 8; ++column) EXPECT_EQ(at(blankX + column, 30 + row), 0);
  EXPECT_EQ(at(blankX, 30 + 17), 9);
  EXPECT_EQ(at(19, 30), 9);
}

struct DrawTextCase {
  const char* name;
  std::string text;
  int16_t x, y;
  int16_t expectedCode;
  std::string expectedText;
  int glyphsDrawn;  // how many leading characters were drawn before the failure
};
void PrintTo(const DrawTextCase& c, std::ostream* os) { *os << c.name; }

class DrawTextCases : public BitmapFontTest, public ::testing::WithParamInterface<DrawTextCase> {};

// The text is upper-cased in place even when drawing fails, and x stops at the failing character,
// since it moves on only past what was drawn.
TEST_P(DrawTextCases, FailWithTheirCodeAndKeepWhatWasDrawn) {
  buildStandardFont();
  const DrawTextCase& c = GetParam();
  fillBox(0, 0, 319, 199, 9);
  int16_t x = c.x;
  std::string text = c.text;
  EXPECT_EQ(errorCodeOf([&] { drawText(x, c.y, text); }), c.expectedCode);
  EXPECT_EQ(text, c.expectedText);
  int drawnX = c.x;
  for (int i = 0; i < c.glyphsDrawn; ++i) {
    // Uses the expected text, not the input, because lower case letters are drawn with the glyphs
    // of their capitals.
    const int k = static_cast<unsigned char>(c.expectedText[static_cast<size_t>(i)]) - 33;
    expectStandardGlyphAt(k, drawnX, c.y);
    drawnX += glyphWidth(static_cast<int16_t>(k));
  }
  EXPECT_EQ(x, drawnX);
  // Nothing of the failing character was drawn: its place keeps the background.
  if (c.expectedCode != 0) {
    EXPECT_EQ(at(drawnX, c.y), 9);
  }
}

// "[" is 91, glyph 58, one past the last glyph cut, and gives 5; "_" is glyph 62 and gives 9. At
// the bottom, a 17-row letter at y = 184 would end on row 200 and fails, while a 15-row glyph at
// 185 ends on row 199 and fits.
INSTANTIATE_TEST_SUITE_P(
    Texts, DrawTextCases,
    ::testing::Values(DrawTextCase{"empty", "", 7, 7, 0, "", 0},
                      DrawTextCase{"leftBracketReachesTheEmptySlot", "A[", 0, 0, 5, "A[", 1},
                      DrawTextCase{"underscoreHasNoSlot", "Bz_", 0, 0, 9, "BZ_", 2},
                      DrawTextCase{"codeAbove127HasNoSlot", "C\x80", 0, 0, 9, "C\x80", 1},
                      DrawTextCase{"letterBeyondTheRightEdge", "AB", 310, 0, 5, "AB", 1},
                      DrawTextCase{"letterBelowTheBottom", "a", 0, 184, 5, "A", 0},
                      DrawTextCase{"upperBandGlyphEndingOnTheLastRow", "!", 0, 185, 0, "!", 1},
                      DrawTextCase{"lowerCaseLettersOnly", "ab", 0, 0, 0, "AB", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BitmapFontTest, EmptyTextLeavesXAndTheScreen) {
  buildStandardFont();
  int16_t x = 123;
  std::string text;
  drawText(x, 40, text);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(countNonZero(), 0);
}

// Blanks are cut off at the screen edge where a glyph would fail with 5. The control character
// counts as a blank too, so x advances 3 x 8 = 24, past the right edge.
TEST_F(BitmapFontTest, BlanksAtTheEdgeAreClipped) {
  buildStandardFont();
  fillBox(0, 0, 319, 199, 9);
  int16_t x = 315;
  std::string text = "  \x01";
  EXPECT_EQ(errorCodeOf([&] { drawText(x, 190, text); }), 0);
  EXPECT_EQ(x, 315 + 24);
  EXPECT_EQ(at(319, 199), 0);
  EXPECT_EQ(at(314, 199), 9);
}

TEST_F(BitmapFontTest, DrawingBeforeTheFirstBuildReachesAnEmptySlot) {
  // The mode is set by hand, as no build runs here to leave the graphics screen behind.
  setScreenMode(ScreenMode::Graphics320x200);
  int16_t x = 0;
  std::string text = "A";
  EXPECT_EQ(errorCodeOf([&] { drawText(x, 0, text); }), 5);
  EXPECT_EQ(x, 0);
}

struct CentredCase {
  const char* name;
  std::string text;
  int16_t expectedX;  // -999: the code below is raised
  int16_t expectedCode;
};
void PrintTo(const CentredCase& c, std::ostream* os) { *os << c.name; }

class CentredX : public BitmapFontTest, public ::testing::WithParamInterface<CentredCase> {};

TEST_P(CentredX, CentresOnThe320PixelLine) {
  buildStandardFont();
  std::string text = GetParam().text;
  // Stays at -999 when centredX fails, because the assignment in the lambda is then never reached.
  int16_t result = -999;
  EXPECT_EQ(errorCodeOf([&] { result = centredX(text); }), GetParam().expectedCode);
  EXPECT_EQ(result, GetParam().expectedX);
}

// Standard sheet widths with their empty column: "!" 4, "$" 7, "E" 9.
INSTANTIATE_TEST_SUITE_P(
    Texts, CentredX,
    ::testing::Values(CentredCase{"empty", "", 160, 0},
                      CentredCase{"fortyBlanks", std::string(40, ' '), 0, 0},
                      CentredCase{"total321", std::string(39, ' ') + "E", 0, 0},
                      CentredCase{"total323", std::string(39, ' ') + "!$", -1, 0},
                      CentredCase{"controlCharactersCountAsBlanks", "\t\t", 152, 0},
                      CentredCase{"leftBracket", "A[", -999, 9},
                      CentredCase{"underscore", "_", -999, 9},
                      CentredCase{"codeAbove127", "\xC4", -999, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BitmapFontTest, CentredXOfLowerCaseIsThatOfUpperCaseAndUpperCasesTheText) {
  buildStandardFont();
  std::string lower = "play game!", upper = "PLAY GAME!";
  const int16_t fromLower = centredX(lower);
  EXPECT_EQ(fromLower, centredX(upper));
  EXPECT_EQ(lower, "PLAY GAME!");
  // Starts with the 8 columns of the blank, which the loop's string leaves out because a blank has
  // no glyph: 32 - 33 would be -1.
  int total = 8;
  for (char ch : std::string("PLAYGAME!")) total += glyphWidth(static_cast<int16_t>(ch - 33));
  EXPECT_EQ(fromLower, (320 - total) / 2);
}

}  // namespace
