// The window's picture conversion: only the rows that changed are converted and flagged, a
// new palette recolours everything, and the colours are the DAC's through the look-up.
#include <gtest/gtest.h>

#include <numeric>

#include "host/outputs/display_picture.h"

namespace {

// What the machine publishes at a retrace start.
host::VgaPicture shown(const platform::Vga& vga) {
  host::VgaPicture picture;
  host::copyPicture(vga, picture);
  return picture;
}

int changedCount(const host::FrameConverter& c) {
  return std::accumulate(c.changedRows().begin(), c.changedRows().end(), 0);
}

TEST(FrameConverter, ConvertsOnlyTheRowsThatChanged) {
  platform::Vga vga;
  vga.setMode(platform::ScreenMode::Graphics320x200);
  host::FrameConverter converter;
  ASSERT_TRUE(converter.update(shown(vga)));
  EXPECT_EQ(changedCount(converter), 200);
  EXPECT_FALSE(converter.update(shown(vga)));
  EXPECT_EQ(changedCount(converter), 0);
  // One pixel in row 17 and one in row 199.
  vga.videoMemory[17 * 320 + 5] = 4;
  vga.videoMemory[199 * 320 + 319] = 9;
  ASSERT_TRUE(converter.update(shown(vga)));
  EXPECT_EQ(changedCount(converter), 2);
  EXPECT_TRUE(converter.changedRows()[17]);
  EXPECT_TRUE(converter.changedRows()[199]);
  EXPECT_EQ(converter.image().row(17)[5], host::xrgbOf(vga.dac[4]));
  EXPECT_EQ(converter.image().row(199)[319], host::xrgbOf(vga.dac[9]));
  // A new DAC entry recolours every row, even where its colour is not used.
  vga.dac[200] = {63, 0, 0};
  ASSERT_TRUE(converter.update(shown(vga)));
  EXPECT_EQ(changedCount(converter), 200);
}

TEST(FrameConverter, TextRowsChangeSixteenPixelRowsAtATime) {
  platform::Vga vga;
  vga.setMode(platform::ScreenMode::Text80x25);
  host::FrameConverter converter;
  converter.update(shown(vga));
  EXPECT_EQ(converter.image().width, 720);
  EXPECT_EQ(converter.image().height, 400);
  vga.cell(2, 10) = {'A', 0x1E};
  ASSERT_TRUE(converter.update(shown(vga)));
  EXPECT_EQ(changedCount(converter), 16);
  for (int y = 32; y < 48; ++y) EXPECT_TRUE(converter.changedRows()[y]) << y;
  // The cell's background is blue and some of its pixels are the letter's yellow.
  bool yellow = false;
  for (int y = 32; y < 48; ++y)
    for (int x = 90; x < 99; ++x) {
      const uint32_t p = converter.image().row(y)[x];
      EXPECT_TRUE(p == host::xrgbOf(vga.dac[1]) || p == host::xrgbOf(vga.dac[14])) << x << "," << y;
      yellow = yellow || p == host::xrgbOf(vga.dac[14]);
    }
  EXPECT_TRUE(yellow);
}

// The text screen is redrawn cell by cell: after each edit the kept picture is what a fresh
// conversion of the same screen gives, and exactly the edited text rows are flagged.
TEST(FrameConverter, EditedCellsLookAsIfConvertedAfresh) {
  struct Edit {
    int row, column;
    platform::TextCell cell;
  };
  const Edit edits[] = {
      {3, 40, {'A', 0x1E}},   // a character mid-row
      {3, 40, {'A', 0x1C}},   // only its foreground
      {3, 40, {'A', 0x4C}},   // only its background
      {3, 41, {'B', 0x4C}},   // its neighbour, which shares no pixel with it
      {0, 79, {0xC4, 0x0F}},  // a line-drawing character in the last column, ninth column and all
      {24, 0, {0xDB, 0x70}},  // the first cell of the last row
      {3, 40, {' ', 0x07}},   // back to a blank
  };
  platform::Vga vga;
  for (int row = 0; row < platform::kTextRows; ++row)
    for (int column = 0; column < platform::kTextColumns; ++column)
      vga.cell(row, column) = {uint8_t(row * 7 + column), uint8_t(row * 16 + column % 16)};
  host::FrameConverter converter;
  converter.update(shown(vga));
  for (const Edit& edit : edits) {
    vga.cell(edit.row, edit.column) = edit.cell;
    ASSERT_TRUE(converter.update(shown(vga)));
    host::FrameConverter fresh;
    fresh.update(shown(vga));
    EXPECT_EQ(converter.image().xrgb, fresh.image().xrgb)
        << "cell " << edit.row << "," << edit.column;
    EXPECT_EQ(changedCount(converter), 16);
    EXPECT_TRUE(converter.changedRows()[edit.row * 16]);
  }
  EXPECT_FALSE(converter.update(shown(vga)));
}

// Every character in every attribute against the font, bit by bit: ink in the foreground, the
// rest in the background (its top bit, blink, is not shown), and the ninth column continuing the
// eighth for the line-drawing characters 0xC0..0xDF alone.
TEST(FrameConverter, EveryCharacterInEveryAttribute) {
  constexpr int kCells = platform::kTextColumns * platform::kTextRows;
  platform::Vga vga;
  for (int first = 0; first < 256 * 256; first += kCells) {
    for (int i = 0; i < kCells; ++i) {
      const int n = (first + i) % (256 * 256);
      vga.cell(i / platform::kTextColumns, i % platform::kTextColumns) = {uint8_t(n),
                                                                          uint8_t(n >> 8)};
    }
    host::FrameConverter converter;
    converter.update(shown(vga));
    for (int i = 0; i < kCells; ++i) {
      const platform::TextCell cell =
          vga.cell(i / platform::kTextColumns, i % platform::kTextColumns);
      const uint32_t fg = host::xrgbOf(vga.dac[cell.attribute & 15]),
                     bg = host::xrgbOf(vga.dac[(cell.attribute >> 4) & 7]);
      const bool lineDrawing = cell.character >= 0xC0 && cell.character <= 0xDF;
      const int left = (i % platform::kTextColumns) * 9, top = (i / platform::kTextColumns) * 16;
      for (int y = 0; y < 16; ++y) {
        const uint8_t bits = platform::kRomFont8x16[cell.character][y];
        for (int x = 0; x < 9; ++x) {
          const bool ink = x < 8 ? (bits >> (7 - x)) & 1 : lineDrawing && (bits & 1);
          ASSERT_EQ(converter.image().row(top + y)[left + x], ink ? fg : bg)
              << "character " << int(cell.character) << " attribute " << int(cell.attribute)
              << " pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST(FrameConverter, ModeSwitchConvertsTheWholePicture) {
  platform::Vga vga;
  host::FrameConverter converter;
  converter.update(shown(vga));
  vga.setMode(platform::ScreenMode::Graphics320x200);
  ASSERT_TRUE(converter.update(shown(vga)));
  EXPECT_EQ(converter.image().width, 320);
  EXPECT_EQ(changedCount(converter), 200);
}

// All 64 DAC levels against the 8-bit formula, through the table of all 256 entries.
TEST(PaletteLookup, EveryLevelOfEveryComponent) {
  platform::Palette dac{};
  for (int i = 0; i < 256; ++i)
    dac[i] = {uint8_t(i % 64), uint8_t((i + 21) % 64), uint8_t((i + 42) % 64)};
  host::PaletteLookup lookup;
  EXPECT_TRUE(lookup.update(dac));
  EXPECT_FALSE(lookup.update(dac));
  for (int i = 0; i < 256; ++i) {
    const auto eight = [](int six) { return uint32_t(six * 255 / 63); };
    EXPECT_EQ(lookup[uint8_t(i)],
              eight(i % 64) << 16 | eight((i + 21) % 64) << 8 | eight((i + 42) % 64))
        << i;
  }
  EXPECT_EQ(host::eightBits(63), 255);
  EXPECT_EQ(host::eightBits(0), 0);
}

}  // namespace
