// Converting the VGA state into pixels, row by row, through the palette look-up.
#include "host/outputs/display_picture.h"

#include <array>
#include <cstring>

namespace host {
namespace {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kTextWidth = platform::kTextColumns * kCellWidth;
static_assert(kTextWidth == kTextPictureWidth);
constexpr int kTextHeight = platform::kTextRows * kCellHeight;
constexpr int kBlankWidth = 640;
constexpr int kBlankHeight = 480;

// Four and eight pixels as one vector (GCC and Clang), so a row is written a vector per store:
// the stores, not the arithmetic, are what a whole changed frame costs.
using Pixels4 = uint32_t __attribute__((vector_size(16)));
using Pixels8 = uint32_t __attribute__((vector_size(32)));

// x86-64 hosts with AVX2 store a glyph row's eight pixels at once; the others in two halves.
// The thread sanitizer gets the portable path: an IFUNC resolver runs before its runtime is up.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BLIMZ_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define BLIMZ_THREAD_SANITIZER 1
#endif
#if defined(__x86_64__) && !defined(BLIMZ_THREAD_SANITIZER)
#define BLIMZ_WITH_AVX2_CLONE __attribute__((target_clones("avx2", "default")))
#else
#define BLIMZ_WITH_AVX2_CLONE
#endif

// A glyph row's eight pixels as masks, all ones where the pixel is ink: a cell's pixels are then
// background ^ (ink & mask).
constexpr auto kGlyphMasks = [] {
  std::array<std::array<uint32_t, 8>, 256> masks{};
  for (int bits = 0; bits < 256; ++bits)
    for (int x = 0; x < 8; ++x) masks[bits][x] = (bits & (0x80 >> x)) ? ~0u : 0u;
  return masks;
}();

void convertRow(const uint8_t* source, const PaletteLookup& palette, uint32_t* out) {
  static_assert(platform::kScreenWidth % 4 == 0);
  for (int x = 0; x < platform::kScreenWidth; x += 4) {
    const Pixels4 pixels = {palette[source[x]], palette[source[x + 1]], palette[source[x + 2]],
                            palette[source[x + 3]]};
    std::memcpy(out + x, &pixels, sizeof pixels);
  }
}

void drawCell(platform::TextCell cell, const PaletteLookup& palette, uint32_t* out) {
  const uint32_t bg = palette[(cell.attribute >> 4) & 0x07];
  const uint32_t ink = palette[cell.attribute & 0x0F] ^ bg;
  // The line-drawing characters continue into the ninth column.
  const uint32_t ninthInk = cell.character >= 0xC0 && cell.character <= 0xDF ? ink : 0;
  const Pixels8 bgs = bg - Pixels8{}, inks = ink - Pixels8{};
  const uint8_t* glyph = platform::kRomFont8x16[cell.character];
  for (int y = 0; y < kCellHeight; ++y, out += kTextWidth) {
    Pixels8 masks;
    std::memcpy(&masks, kGlyphMasks[glyph[y]].data(), sizeof masks);
    const Pixels8 pixels = bgs ^ (inks & masks);
    std::memcpy(out, &pixels, sizeof pixels);
    out[8] = bg ^ (ninthInk & (0u - (glyph[y] & 1u)));
  }
}

// Draws the cells of one text row that differ from `last` (all of them when `all`) and copies
// them there; true when any was drawn. `out` is the row's first picture row.
BLIMZ_WITH_AVX2_CLONE bool drawChangedCells(const platform::TextCell* cells,
                                            platform::TextCell* last, bool all,
                                            const PaletteLookup& palette, uint32_t* out) {
  bool any = false;
  for (int column = 0; column < platform::kTextColumns; ++column) {
    const platform::TextCell cell = cells[column];
    if (!all && cell.character == last[column].character &&
        cell.attribute == last[column].attribute)
      continue;
    any = true;
    last[column] = cell;
    drawCell(cell, palette, out + column * kCellWidth);
  }
  return any;
}

}  // namespace

void FrameConverter::resize(int width, int height) {
  image_.width = width;
  image_.height = height;
  image_.xrgb.assign(static_cast<size_t>(width) * height, 0);
  changedRows_.assign(static_cast<size_t>(height), 1);
}

bool FrameConverter::update(const VgaPicture& vga) {
  bool all = !valid_ || vga.mode != mode_;
  mode_ = vga.mode;
  valid_ = true;
  // A new palette recolours every pixel.
  all = palette_.update(vga.dac) || all;
  switch (mode_) {
    case platform::ScreenMode::Graphics320x200:
      return updateGraphics(vga, all);
    case platform::ScreenMode::Text80x25:
      return updateText(vga, all);
    case platform::ScreenMode::Graphics640x480:
      if (all)
        resize(kBlankWidth, kBlankHeight);
      else
        std::fill(changedRows_.begin(), changedRows_.end(), 0);
      return all;
  }
  return false;
}

bool FrameConverter::updateGraphics(const VgaPicture& vga, bool all) {
  constexpr int kWidth = platform::kScreenWidth, kHeight = platform::kScreenHeight;
  if (all) {
    resize(kWidth, kHeight);
    lastVideo_.assign(vga.pixels.begin(), vga.pixels.begin() + kWidth * kHeight);
  }
  bool any = false;
  for (int y = 0; y < kHeight; ++y) {
    const uint8_t* source = &vga.pixels[static_cast<size_t>(y) * kWidth];
    uint8_t* last = &lastVideo_[static_cast<size_t>(y) * kWidth];
    const bool changed = all || std::memcmp(source, last, kWidth) != 0;
    changedRows_[y] = changed;
    if (!changed) continue;
    any = true;
    std::memcpy(last, source, kWidth);
    convertRow(source, palette_, &image_.xrgb[static_cast<size_t>(y) * kWidth]);
  }
  return any;
}

// Only the cells that changed are drawn; their text rows are flagged whole.
bool FrameConverter::updateText(const VgaPicture& vga, bool all) {
  if (all) {
    resize(kTextWidth, kTextHeight);
    lastText_.assign(vga.text.begin(), vga.text.end());
  }
  bool any = false;
  for (int row = 0; row < platform::kTextRows; ++row) {
    const bool changed = drawChangedCells(
        &vga.text[row * platform::kTextColumns], &lastText_[row * platform::kTextColumns], all,
        palette_, &image_.xrgb[static_cast<size_t>(row * kCellHeight) * kTextWidth]);
    std::fill_n(changedRows_.begin() + row * kCellHeight, kCellHeight, changed);
    any = any || changed;
  }
  return any;
}

Picture pictureOf(const FrameImage& image) {
  Picture out;
  out.width = image.width;
  out.height = image.height;
  out.rgb.resize(image.xrgb.size() * 3);
  for (size_t i = 0; i < image.xrgb.size(); ++i) {
    const uint32_t p = image.xrgb[i];
    out.rgb[i * 3] = static_cast<uint8_t>(p >> 16);
    out.rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
    out.rgb[i * 3 + 2] = static_cast<uint8_t>(p);
  }
  return out;
}

void renderPicture(const platform::Vga& vga, Picture& out) {
  VgaPicture picture;
  copyPicture(vga, picture);
  renderPicture(picture, out);
}

void renderPicture(const VgaPicture& vga, Picture& out) {
  FrameConverter converter;
  converter.update(vga);
  out = pictureOf(converter.image());
}

}  // namespace host
