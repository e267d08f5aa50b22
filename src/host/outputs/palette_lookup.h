// The DAC's 256 colours as 32-bit XRGB pixels, rebuilt only when the DAC changes, so a frame's
// conversion is one table look-up per pixel.
#pragma once
#include <array>
#include <cstdint>

#include "platform/vga.h"

namespace host {

using platform::eightBits;

constexpr uint32_t xrgbOf(const platform::Rgb& c) {
  return uint32_t{eightBits(c[0])} << 16 | uint32_t{eightBits(c[1])} << 8 | eightBits(c[2]);
}

class PaletteLookup {
 public:
  // Rebuilds the table when `dac` differs from the one it was built from; true then.
  bool update(const platform::Palette& dac);
  uint32_t operator[](uint8_t index) const { return xrgb_[index]; }

 private:
  platform::Palette dac_{};
  std::array<uint32_t, 256> xrgb_{};
  bool built_ = false;
};

}  // namespace host
