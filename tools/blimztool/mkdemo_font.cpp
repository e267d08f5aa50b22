// The font sheet graphics\buy.bin: the characters "!".."Z" set in DejaVu Sans Bold with a
// gold gradient, laid out in the two bands the font cutter scans.
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include "blimztool/mkdemo.h"
#include "blimztool/text_renderer.h"

namespace blimztool {

namespace {

// Glyph rows above the baseline, shared by both bands so that digits and letters line up.
constexpr int kCapRows = 14;
constexpr int kBaselineRow = kCapRows - 1;
// Where an upper-band glyph has empty columns inside it (the two strokes of a quote), a
// line in the tested-only rows below it keeps the cutter from splitting it.
constexpr int kBridgeRow = 16;  // local row of sheet row 180
constexpr uint8_t kBridgeColour = 8;
constexpr int kGlyphGap = 1;  // empty columns between neighbours on the sheet
constexpr double kCondenseStep = 0.02, kNarrowest = 0.5;
constexpr int kCoverageThreshold = 120;

struct BandGlyph {
  char character;
  Canvas image{1, 1};  // width = ink columns, height = tested rows of the band
};

int bandRows(const FontBand& band) { return band.testBottom - band.testTop + 1; }
int capturedRows(const FontBand& band) { return band.captureBottom - band.captureTop + 1; }

uint8_t rampColour(int row) {
  const auto& ramp = fontRampColours();
  const int step = std::clamp(row * static_cast<int>(ramp.size()) / kCapRows, 0,
                              static_cast<int>(ramp.size()) - 1);
  return ramp[static_cast<size_t>(step)];
}

// The ink of one character, placed on the shared baseline, or moved (and made smaller)
// until glyph and shadow fit the band's captured rows.
std::vector<std::vector<bool>> glyphMask(char c, int em, double condense, const FontBand& band,
                                         int& width) {
  for (int size = em; size > 4; --size) {
    const TextRenderer font(FontFace::SansBold, size, condense);
    const GlyphBitmap g = font.glyph(c);
    int left = g.width, right = -1, top = g.height, bottom = -1;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.at(x, y) >= kCoverageThreshold) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < 0) throw std::runtime_error(std::string("no ink for ") + c);
    const int inkRows = bottom - top + 2;  // and the shadow row
    if (inkRows > capturedRows(band)) continue;
    int row0 = kBaselineRow - g.top + top;  // local row of the first ink row
    row0 = std::clamp(row0, 0, capturedRows(band) - inkRows);
    width = right - left + 1;
    std::vector<std::vector<bool>> mask(static_cast<size_t>(bandRows(band)),
                                        std::vector<bool>(static_cast<size_t>(width)));
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        if (g.at(x, y) >= kCoverageThreshold) mask[row0 + y - top][x - left] = true;
    return mask;
  }
  throw std::runtime_error(std::string("cannot fit ") + c);
}

BandGlyph renderGlyph(char c, int em, double condense, const FontBand& band) {
  int width = 0;
  const auto mask = glyphMask(c, em, condense, band, width);
  BandGlyph out{c, Canvas(width, bandRows(band))};
  const int rows = capturedRows(band);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) {
      if (mask[y][x])
        out.image.set(x, y, rampColour(y));
      else if (y > 0 && mask[y - 1][x])
        out.image.set(x, y, kFontShadowColour);
    }
  for (int x = 0; x < width; ++x) {
    bool ink = false;
    for (int y = 0; y < rows; ++y) ink = ink || out.image.at(x, y) != 0;
    if (ink) continue;
    if (bandRows(band) == rows)
      throw std::runtime_error(std::string("glyph ") + c + " falls apart into pieces");
    out.image.set(x, kBridgeRow, kBridgeColour);
  }
  return out;
}

// The band set at one width, or nothing when a glyph outgrows its slot or the band its
// 320 columns.
std::optional<std::vector<BandGlyph>> setBand(const FontBand& band, int em, double condense) {
  std::vector<BandGlyph> glyphs;
  int total = 0;
  for (char c = band.first; c <= band.last; ++c) {
    glyphs.push_back(renderGlyph(c, em, condense, band));
    const int width = glyphs.back().image.width();
    total += width + kGlyphGap;
    if (width + 1 > band.maxWidth) return std::nullopt;  // the block takes the empty column along
  }
  if (total > kScreenWidth) return std::nullopt;
  return glyphs;
}

// How wide a text comes out: each glyph's block (ink and its empty column), 8 per blank.
int drawnWidth(const std::string& text, const std::vector<BandGlyph>& upper,
               const std::vector<BandGlyph>& lower) {
  int width = 0;
  for (char c : text) {
    if (c <= ' ')
      width += kBlankAdvance;
    else if (c < kLowerBand.first)
      width += upper[static_cast<size_t>(c - kUpperBand.first)].image.width() + 1;
    else
      width += lower[static_cast<size_t>(c - kLowerBand.first)].image.width() + 1;
  }
  return width;
}

bool screenTextsFit(const std::vector<BandGlyph>& upper, const std::vector<BandGlyph>& lower) {
  for (const std::string& prompt : kNamePrompts)
    if (drawnWidth(upperCase(prompt), upper, lower) > kScreenWidth) return false;
  return true;
}

// The widest setting of each band whose glyphs fit their slots, the bands their 320 columns
// and the name entry's prompts the screen's width.
std::pair<std::vector<BandGlyph>, std::vector<BandGlyph>> setBands(int em) {
  std::optional<std::vector<BandGlyph>> upper;
  for (double condense = 1.0; !upper && condense >= kNarrowest; condense -= kCondenseStep)
    upper = setBand(kUpperBand, em, condense);
  if (!upper) throw std::runtime_error("the upper band does not fit the screen");
  for (double condense = 1.0; condense >= kNarrowest; condense -= kCondenseStep) {
    const auto lower = setBand(kLowerBand, em, condense);
    if (lower && screenTextsFit(*upper, *lower)) return {*upper, *lower};
  }
  throw std::runtime_error("the lower band does not fit the screen");
}

}  // namespace

const std::vector<uint8_t>& fontRampColours() {
  // Bright white-yellow at the top through gold and orange to brown: all entries whose
  // bit 1 is set, so that XOR 2 takes each to an entry outside the ramp.
  static const std::vector<uint8_t> kRamp{15, 14, 14, 67, 43, 43, 42, 42, 6};
  return kRamp;
}

void writeFontSheet(const std::filesystem::path& dir) {
  Canvas sheet(kScreenWidth, kScreenHeight);
  const int em = TextRenderer::emForCapHeight(FontFace::SansBold, kCapRows);
  const auto [upper, lower] = setBands(em);
  for (const auto& [band, glyphs] : {std::pair{kUpperBand, upper}, std::pair{kLowerBand, lower}}) {
    int x = 0;  // the first glyph of a band starts at column 0
    for (const BandGlyph& glyph : glyphs) {
      sheet.blit(glyph.image, x, band.testTop, 0);
      x += glyph.image.width() + kGlyphGap;
    }
  }
  writeGameFile(dir, kFontSheet, pictureFile(sheet));
}

}  // namespace blimztool
