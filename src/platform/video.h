// The display as the program sees it: the modes, the text cells, the DAC and the VideoMemory
// view, which charges machine time for every byte it touches so its callers need not.
#pragma once
#include <array>
#include <cstdint>

namespace platform {

enum class ScreenMode { Text80x25, Graphics320x200, Graphics640x480 };

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int32_t kScreenBytes = kScreenWidth * kScreenHeight;  // the 320x200 picture
constexpr uint32_t kVideoMemoryBytes = 65536;

struct TextCell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;  // background * 16 + foreground
};

using Rgb = std::array<uint8_t, 3>;
using Palette = std::array<Rgb, 256>;

// A 6-bit DAC component as the 8 bits a window, a screenshot or a PNG shows: 0 stays 0, 63
// becomes 255, each step the largest value not above v * 255 / 63. The one conversion of the
// whole program and its tools, so every picture of a screen agrees.
constexpr uint8_t eightBits(uint8_t sixBits) {
  return static_cast<uint8_t>((sixBits & 0x3F) * 255 / 63);
}

// The standard default 256-colour palette the video BIOS sets for mode 13h.
const Palette& defaultVgaPalette();
// The ROM character shapes: 8x8 for graphics-mode text, 8x16 for text mode (code page 437).
extern const uint8_t kRomFont8x8[256][8];
extern const uint8_t kRomFont8x16[256][16];

// VideoMemory, byte by byte as an ISA VGA card serves it. Each call charges the bytes it
// touched once its work is done (an exclusive-or reads and writes, so twice). A call covers
// `rows` rows of `width` bytes, one screen row (320 bytes) apart in VideoMemory and packed
// one after the other in the caller's bytes. A span outside VideoMemory raises 9.
class VideoMemory {
 public:
  void fill(uint32_t offset, uint8_t value, uint32_t width, uint32_t rows = 1);
  void copyIn(uint32_t offset, const uint8_t* from, uint32_t width, uint32_t rows = 1);
  void copyOut(uint32_t offset, uint8_t* into, uint32_t width, uint32_t rows = 1);
  void exclusiveOr(uint32_t offset, const uint8_t* from, uint32_t width, uint32_t rows = 1);

 private:
  uint8_t* span(uint32_t offset, uint32_t width, uint32_t rows);
};

}  // namespace platform
