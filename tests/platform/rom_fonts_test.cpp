// The code page 437 ROM fonts: every character has its shape in both sizes, the block and
// shading characters cover the share of their cell that their names promise.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "platform/vga.h"

namespace {

constexpr uint8_t kFullBlock = 0xDB, kDarkShade = 0xB2, kMediumShade = 0xB1, kLightShade = 0xB0;

struct FontSize {
  const char* name;
  int height;
  const uint8_t* rows;  // 256 glyphs of `height` rows, one byte a row

  const uint8_t* glyph(int character) const { return rows + character * height; }
  int setPixels(int character) const {
    int count = 0;
    for (int y = 0; y < height; ++y) count += std::popcount(glyph(character)[y]);
    return count;
  }
  double share(int character) const { return setPixels(character) / (8.0 * height); }
};

const FontSize kSizes[] = {{"8x8", 8, &platform::kRomFont8x8[0][0]},
                           {"8x16", 16, &platform::kRomFont8x16[0][0]}};

std::string named(int character) {
  return std::to_string(character) + " " +
         platform::cp437ToUtf8(std::string(1, static_cast<char>(character)));
}

TEST(RomFonts, EveryPrintableCharacterHasSetPixels) {
  for (const FontSize& size : kSizes) {
    for (int c = 0x01; c <= 0xFE; ++c) {
      if (c == 0x20) continue;
      EXPECT_GT(size.setPixels(c), 0) << size.name << " character " << named(c) << " is blank";
    }
  }
}

TEST(RomFonts, SpaceAndNulAreBlank) {
  for (const FontSize& size : kSizes) {
    EXPECT_EQ(size.setPixels(0x00), 0) << size.name;
    EXPECT_EQ(size.setPixels(0x20), 0) << size.name;
  }
}

TEST(RomFonts, FullBlockFillsItsCell) {
  for (const FontSize& size : kSizes) EXPECT_EQ(size.share(kFullBlock), 1.0) << size.name;
}

TEST(RomFonts, ShadesSetThreeQuartersHalfAndAQuarterOfTheirPixels) {
  struct Shade {
    uint8_t character;
    double share;
  };
  const Shade shades[] = {{kDarkShade, 0.75}, {kMediumShade, 0.5}, {kLightShade, 0.25}};
  for (const FontSize& size : kSizes) {
    for (const Shade& shade : shades) {
      EXPECT_NEAR(size.share(shade.character), shade.share, 1.0 / 16)
          << size.name << " " << named(shade.character);
    }
  }
}

// Spot checks that the shapes stand at their code page 437 places: the upper and lower half
// blocks split the cell between them (the 8x16 split is 7 rows over 9), the left and right
// half blocks take four columns each.
TEST(RomFonts, HalfBlocksCoverTheirHalf) {
  for (const FontSize& size : kSizes) {
    for (int y = 0; y < size.height; ++y) {
      const uint8_t upper = size.glyph(0xDF)[y], lower = size.glyph(0xDC)[y];
      EXPECT_TRUE((upper == 0xFF && lower == 0x00) || (upper == 0x00 && lower == 0xFF))
          << size.name << " row " << y;
      if (y > 0 && upper) {
        EXPECT_EQ(size.glyph(0xDF)[y - 1], 0xFF) << size.name << " ▀ has a gap above row " << y;
      }
      EXPECT_EQ(size.glyph(0xDD)[y], 0xF0) << size.name << " ▌ row " << y;
      EXPECT_EQ(size.glyph(0xDE)[y], 0x0F) << size.name << " ▐ row " << y;
    }
    EXPECT_EQ(size.glyph(0xDF)[0], 0xFF) << size.name;
    EXPECT_NEAR(size.share(0xDF), 0.5, 1.0 / 8) << size.name;
  }
}

}  // namespace
