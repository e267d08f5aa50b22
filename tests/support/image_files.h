// Writers of small picture, block, palette and font-sheet fixtures, as bytes for TempDir::write.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// An ImageFile: marker, segment, offset, the given dataLength, then `data` as it is (a
// dataLength larger than the data makes a short file).
std::string imageFileBytes(const std::string& data, uint16_t dataLength);
std::string imageFileBytes(const std::string& data);

// An ImageBlock of w x h pixels: widthBits, blockHeight, then the pixel bytes.
std::string imageBlockBytes(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels);
// A w x h block of one colour; a block whose pixel (row, column) is (seed + row + column) & 0xFF.
std::string solidBlockBytes(uint16_t width, uint16_t height, uint8_t colour);
std::string patternBlockBytes(uint16_t width, uint16_t height, uint8_t seed);

// A palette file: 768 bytes, entry i = (i, 63 - i, i / 2) & 63, cut to `length` bytes.
std::string paletteBytes(size_t length = 768);

// A 320x200 picture, 64000 bytes, colour 0, for drawing a font sheet or another picture into.
class Sheet {
 public:
  Sheet();
  void set(int x, int y, uint8_t colour) {
    pixels_[static_cast<size_t>(y * 320 + x)] = static_cast<char>(colour);
  }
  uint8_t at(int x, int y) const {
    return static_cast<uint8_t>(pixels_[static_cast<size_t>(y * 320 + x)]);
  }
  void fillRect(int x, int y, int width, int height, uint8_t colour);
  // The whole picture as an ImageFile of 64000 data bytes.
  std::string imageFile() const { return imageFileBytes(pixels_); }

 private:
  std::string pixels_;
};

// Rows and widths of the font sheet's two bands.
struct FontBand {
  int firstRow, testedRows, capturedRows, glyphs;
};
constexpr FontBand kUpperBand{164, 18, 15, 32};
constexpr FontBand kLowerBand{183, 17, 17, 26};

// A font sheet whose glyph k of a band is a solid rectangle of width widths[k] over the
// band's captured rows in colour (band base + k), with `gap` empty columns after each.
// Returns the x of each glyph's first column.
std::vector<int> drawFontBand(Sheet& sheet, const FontBand& band, const std::vector<int>& widths,
                              int firstX = 0, int gap = 1);
// The colour a band's glyph k is drawn in: 1 + k for the upper band, 100 + k for the lower.
uint8_t glyphColour(const FontBand& band, int k);
// A sheet with every glyph inked (upper widths 3 + k % 4, lower 4 + k % 5).
Sheet standardFontSheet();
std::vector<int> standardGlyphWidths();  // the ink widths of standardFontSheet, glyphs 0..57

}  // namespace testing_support
