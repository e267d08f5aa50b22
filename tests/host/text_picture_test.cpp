// The text screen as the display shows it: 9x16 cells, where only the line-drawing characters
// 0xC0..0xDF carry their eighth column on into the ninth, so frames and bars join up.
#include <gtest/gtest.h>

#include "host/outputs/display_picture.h"
#include "platform/vga.h"

namespace {

constexpr int kCellWidth = 9, kCellHeight = 16;
constexpr uint8_t kWhiteOnBlack = 0x0F;

bool isInk(const host::Picture& picture, int x, int y) {
  return picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3] != 0;
}

TEST(TextPicture, OnlyLineDrawingCharactersContinueIntoTheNinthColumn) {
  platform::Vga vga;
  for (int c = 0; c < 256; ++c)
    vga.cell(c / platform::kTextColumns, c % platform::kTextColumns) = {uint8_t(c), kWhiteOnBlack};
  host::Picture picture;
  host::renderPicture(vga, picture);
  ASSERT_EQ(picture.width, platform::kTextColumns * kCellWidth);
  for (int c = 0; c < 256; ++c) {
    const int left = (c % platform::kTextColumns) * kCellWidth,
              top = (c / platform::kTextColumns) * kCellHeight;
    const bool lineDrawing = c >= 0xC0 && c <= 0xDF;
    for (int y = top; y < top + kCellHeight; ++y) {
      const bool eighth = isInk(picture, left + 7, y), ninth = isInk(picture, left + 8, y);
      EXPECT_EQ(ninth, lineDrawing && eighth) << "character " << c << " pixel row " << y - top;
      EXPECT_EQ(eighth, (platform::kRomFont8x16[c][y - top] & 1) != 0)
          << "character " << c << " pixel row " << y - top;
    }
  }
}

// A row of ─ and of ═ is one unbroken line across the cells.
TEST(TextPicture, HorizontalLinesJoinAcrossCells) {
  for (const uint8_t line : {uint8_t{0xC4}, uint8_t{0xCD}}) {
    platform::Vga vga;
    for (int column = 0; column < 10; ++column) vga.cell(0, column) = {line, kWhiteOnBlack};
    host::Picture picture;
    host::renderPicture(vga, picture);
    int unbrokenRows = 0;
    for (int y = 0; y < kCellHeight; ++y) {
      bool unbroken = true;
      for (int x = 0; x < 10 * kCellWidth; ++x) unbroken = unbroken && isInk(picture, x, y);
      unbrokenRows += unbroken;
    }
    EXPECT_EQ(unbrokenRows, line == 0xC4 ? 1 : 2) << "character " << int(line);
  }
}

}  // namespace
