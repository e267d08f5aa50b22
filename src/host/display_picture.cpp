// Converting the VGA state into pixels, row by row, through the palette look-up.
#include "host/display_picture.h"

#include <cstring>

namespace host {
namespace {

// Eight pixels of a text cell come from the font and the ninth is added by drawTextRow, so 80 by
// 25 cells make a picture of 720 by 400.
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kTextWidth = platform::kTextColumns * kCellWidth;
constexpr int kTextHeight = platform::kTextRows * kCellHeight;
constexpr int kBlankWidth = 640;
constexpr int kBlankHeight = 480;

}  // namespace

// Leaves the whole image black and marks each row as changed, so a caller that wants a picture
// must then draw all the rows.
void FrameConverter::resize(int width, int height) {
  image_.width = width;
  image_.height = height;
  image_.xrgb.assign(static_cast<size_t>(width) * height, 0);
  changedRows_.assign(static_cast<size_t>(height), 1);
}

// Returns whether any row was redrawn; changedRows_ says which. The palette is updated in every
// call, even when a full redraw is already due, because its call stands left of the ||.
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
      // The contents of this mode are not converted: the picture is plain black, reported as
      // changed on a full redraw and as unchanged after that.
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
    // Gives lastVideo_ its size as well as its contents; the row comparisons below index into it.
    lastVideo_.assign(vga.pixels.begin(), vga.pixels.begin() + kWidth * kHeight);
  }
  bool any = false;
  for (int y = 0; y < kHeight; ++y) {
    const uint8_t* source = &vga.pixels[static_cast<size_t>(y) * kWidth];
    uint8_t* last = &lastVideo_[static_cast<size_t>(y) * kWidth];
    // On a full redraw the copy already equals the source, so all must be tested first or no row
    // would be drawn.
    const bool changed = all || std::memcmp(source, last, kWidth) != 0;
    changedRows_[y] = changed;
    if (!changed) continue;
    any = true;
    std::memcpy(last, source, kWidth);
    uint32_t* out = &image_.xrgb[static_cast<size_t>(y) * kWidth];
    for (int x = 0; x < kWidth; ++x) out[x] = palette_[source[x]];
  }
  return any;
}

bool FrameConverter::updateText(const VgaPicture& vga, bool all) {
  if (all) {
    resize(kTextWidth, kTextHeight);
    lastText_.assign(vga.text.begin(), vga.text.end());
  }
  bool any = false;
  for (int row = 0; row < platform::kTextRows; ++row) {
    const platform::TextCell* source = &vga.text[row * platform::kTextColumns];
    platform::TextCell* last = &lastText_[row * platform::kTextColumns];
    const bool changed =
        all || std::memcmp(source, last, sizeof(platform::TextCell) * platform::kTextColumns) != 0;
    // One text row covers 16 pixel rows: text row 2 marks rows 32 to 47.
    std::fill_n(changedRows_.begin() + row * kCellHeight, kCellHeight, changed);
    if (!changed) continue;
    any = true;
    std::memcpy(last, source, sizeof(platform::TextCell) * platform::kTextColumns);
    drawTextRow(vga, row);
  }
  return any;
}

void FrameConverter::drawTextRow(const VgaPicture& vga, int textRow) {
  for (int column = 0; column < platform::kTextColumns; ++column) {
    const platform::TextCell& cell = vga.text[textRow * platform::kTextColumns + column];
    const uint32_t fg = palette_[cell.attribute & 0x0F];
    // The background has three bits and bit 7 is ignored: attribute 0x9F gives foreground 15 on
    // background 1.
    const uint32_t bg = palette_[(cell.attribute >> 4) & 0x07];
    // The line-drawing characters continue into the ninth column.
    const bool lineDrawing = cell.character >= 0xC0 && cell.character <= 0xDF;
    for (int y = 0; y < kCellHeight; ++y) {
      const uint8_t bits = platform::kRomFont8x16[cell.character][y];
      uint32_t* out = &image_.xrgb[static_cast<size_t>(textRow * kCellHeight + y) * kTextWidth +
                                   column * kCellWidth];
      // Bit 7 is the leftmost pixel.
      for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
      // Bit 0, the eighth pixel, is repeated here so that horizontal lines join up; other
      // characters get a background gap.
      out[8] = lineDrawing && (bits & 1) ? fg : bg;
    }
  }
}

Picture pictureOf(const FrameImage& image) {
  Picture out;
  out.width = image.width;
  out.height = image.height;
  out.rgb.resize(image.xrgb.size() * 3);
  for (size_t i = 0; i < image.xrgb.size(); ++i) {
    const uint32_t p = image.xrgb[i];
    // The top byte is dropped: 0x00112233 becomes the bytes 0x11, 0x22, 0x33.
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
  // The converter is local, so no rows or palette carry over from an earlier call.
  FrameConverter converter;
  converter.update(vga);
  out = pictureOf(converter.image());
}

}  // namespace host
