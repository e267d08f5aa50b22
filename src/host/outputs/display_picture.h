// The picture the display shows: text mode in 9x16 cells (720x400), mode 13h at 320x200, the
// 640x480 mode blank. The window keeps it as 32-bit XRGB pixels and converts only the rows (in
// text mode the cells) that changed since the last frame; screenshots take it as 8-bit RGB.
#pragma once
#include <cstdint>
#include <vector>

#include "host/outputs/palette_lookup.h"
#include "host/outputs/picture_exchange.h"
#include "platform/vga.h"

namespace host {

constexpr int kTextPictureWidth = 720;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};

struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> xrgb;  // width * height, 0x00RRGGBB
  const uint32_t* row(int y) const { return &xrgb[static_cast<size_t>(y) * width]; }
};

// Follows the VGA state frame by frame and keeps its picture up to date.
class FrameConverter {
 public:
  // Converts what changed since the last call; true when any row changed.
  bool update(const VgaPicture& vga);
  // The next update converts everything (after a mode switch of the window, say).
  void invalidate() { valid_ = false; }
  const FrameImage& image() const { return image_; }
  // One flag per picture row: changed by the last update.
  const std::vector<uint8_t>& changedRows() const { return changedRows_; }

 private:
  void resize(int width, int height);
  bool updateGraphics(const VgaPicture& vga, bool all);
  bool updateText(const VgaPicture& vga, bool all);

  FrameImage image_;
  std::vector<uint8_t> changedRows_;
  PaletteLookup palette_;
  bool valid_ = false;
  platform::ScreenMode mode_ = platform::ScreenMode::Text80x25;
  std::vector<uint8_t> lastVideo_;
  std::vector<platform::TextCell> lastText_;
};

// The whole picture as 8-bit RGB, for a screenshot.
Picture pictureOf(const FrameImage& image);
void renderPicture(const platform::Vga& vga, Picture& out);
void renderPicture(const VgaPicture& vga, Picture& out);

}  // namespace host
