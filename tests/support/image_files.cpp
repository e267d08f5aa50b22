// Picture, block, palette and font-sheet fixture writers.
#include "support/image_files.h"

namespace testing_support {
namespace {

// Builds test fixtures as byte strings, with 16-bit words stored low byte first. Pictures get a
// header in front of their data, blocks get their size in front of their pixels. A font sheet
// starts as a blank Sheet, gets its two bands of solid glyphs from drawFontBand, and becomes a
// file through Sheet::imageFile.
void appendWord(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

}  // namespace

std::string imageFileBytes(const std::string& data, uint16_t dataLength) {
  std::string out(1, static_cast<char>(0xFD));
  appendWord(out, 0xA000);
  appendWord(out, 0);
  appendWord(out, dataLength);
  return out + data;
}

std::string imageFileBytes(const std::string& data) {
  // The length field has 16 bits, enough for a sheet's 64000 bytes; longer data than 65535 would
  // wrap.
  return imageFileBytes(data, static_cast<uint16_t>(data.size()));
}

std::string imageBlockBytes(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels) {
  std::string out;
  // The width is stored in bits, so 320 becomes 2560.
  appendWord(out, static_cast<uint16_t>(width * 8));
  appendWord(out, height);
  out.append(pixels.begin(), pixels.end());
  return out;
}

std::string solidBlockBytes(uint16_t width, uint16_t height, uint8_t colour) {
  // Widening first keeps the product of two large sizes from overflowing int.
  return imageBlockBytes(width, height, std::vector<uint8_t>(size_t{width} * height, colour));
}

std::string patternBlockBytes(uint16_t width, uint16_t height, uint8_t seed) {
  std::vector<uint8_t> pixels;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      pixels.push_back(static_cast<uint8_t>(seed + row + column));
  return imageBlockBytes(width, height, pixels);
}

std::string paletteBytes(size_t length) {
  std::string out;
  for (int i = 0; i < 256; ++i) {
    // The mask keeps each part in 0..63: entry 100 gives 36, 27, 50.
    out += static_cast<char>(i & 63);
    out += static_cast<char>((63 - i) & 63);
    out += static_cast<char>((i / 2) & 63);
  }
  return out.substr(0, length);
}

Sheet::Sheet() : pixels_(64000, '\0') {}

void Sheet::fillRect(int x, int y, int width, int height, uint8_t colour) {
  // Nothing is clipped, so the rectangle must lie inside 320x200; a column of 320 would land on
  // the next row.
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) set(column, row, colour);
}

uint8_t glyphColour(const FontBand& band, int k) {
  return static_cast<uint8_t>(band.firstRow == kUpperBand.firstRow ? 1 + k : 100 + k);
}

std::vector<int> drawFontBand(Sheet& sheet, const FontBand& band, const std::vector<int>& widths,
                              int firstX, int gap) {
  std::vector<int> starts;
  int x = firstX;
  for (size_t k = 0; k < widths.size(); ++k) {
    starts.push_back(x);
    sheet.fillRect(x, band.firstRow, widths[k], band.capturedRows,
                   glyphColour(band, static_cast<int>(k)));
    // Widths 3 and 4 with a gap of 1 start at 0 and 4, and the next glyph at 9.
    x += widths[k] + gap;
  }
  return starts;
}

// With one empty column after each glyph, the bands take 176 and 180 columns, well within 320.
std::vector<int> standardGlyphWidths() {
  std::vector<int> widths;
  widths.reserve(static_cast<size_t>(kUpperBand.glyphs + kLowerBand.glyphs));
  for (int k = 0; k < kUpperBand.glyphs; ++k) widths.push_back(3 + k % 4);
  for (int k = 0; k < kLowerBand.glyphs; ++k) widths.push_back(4 + k % 5);
  return widths;
}

Sheet standardFontSheet() {
  Sheet sheet;
  const auto widths = standardGlyphWidths();
  drawFontBand(sheet, kUpperBand, {widths.begin(), widths.begin() + kUpperBand.glyphs});
  drawFontBand(sheet, kLowerBand, {widths.begin() + kUpperBand.glyphs, widths.end()});
  return sheet;
}

}  // namespace testing_support
