// The picture the display shows, as 8-bit RGB: text mode in 9x16 cells (720x400),
// mode 13h at 320x200, the 640x480 mode blank.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/vga.h"

namespace host {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};

void renderPicture(const platform::Vga& vga, Picture& out);

}  // namespace host
