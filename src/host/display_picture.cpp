// Rendering the VGA state into RGB.
#include "host/display_picture.h"

namespace host {
namespace {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;

uint8_t eightBits(uint8_t sixBits) { return static_cast<uint8_t>((sixBits & 0x3F) * 255 / 63); }

void renderText(const platform::Vga& vga, Picture& out) {
  out.width = platform::kTextColumns * kCellWidth;
  out.height = platform::kTextRows * kCellHeight;
  out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
  for (int row = 0; row < platform::kTextRows; ++row) {
    for (int column = 0; column < platform::kTextColumns; ++column) {
      const platform::TextCell& cell = vga.text[row * platform::kTextColumns + column];
      const platform::Rgb& fg = vga.dac[cell.attribute & 0x0F];
      const platform::Rgb& bg = vga.dac[(cell.attribute >> 4) & 0x07];
      // The line-drawing characters continue into the ninth column.
      const bool lineDrawing = cell.character >= 0xC0 && cell.character <= 0xDF;
      for (int y = 0; y < kCellHeight; ++y) {
        const uint8_t bits = platform::kRomFont8x16[cell.character][y];
        for (int x = 0; x < kCellWidth; ++x) {
          const bool ink = x < 8 ? (bits & (0x80 >> x)) : (lineDrawing && (bits & 1));
          const platform::Rgb& c = ink ? fg : bg;
          uint8_t* p = &out.rgb[((static_cast<size_t>(row) * kCellHeight + y) * out.width + column * kCellWidth + x) * 3];
          p[0] = eightBits(c[0]), p[1] = eightBits(c[1]), p[2] = eightBits(c[2]);
        }
      }
    }
  }
}

void renderGraphics(const platform::Vga& vga, Picture& out) {
  out.width = platform::kScreenWidth;
  out.height = platform::kScreenHeight;
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  for (int i = 0; i < out.width * out.height; ++i) {
    const platform::Rgb& c = vga.dac[vga.videoMemory[i]];
    out.rgb[i * 3] = eightBits(c[0]), out.rgb[i * 3 + 1] = eightBits(c[1]), out.rgb[i * 3 + 2] = eightBits(c[2]);
  }
}

}  // namespace

void renderPicture(const platform::Vga& vga, Picture& out) {
  switch (vga.mode()) {
    case platform::ScreenMode::Text80x25:
      renderText(vga, out);
      break;
    case platform::ScreenMode::Graphics320x200:
      renderGraphics(vga, out);
      break;
    case platform::ScreenMode::Graphics640x480:
      out.width = 640, out.height = 480;
      out.rgb.assign(640 * 480 * 3, 0);
      break;
  }
}

}  // namespace host
