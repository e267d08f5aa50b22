// The video calls of the program over the machine's VGA: the mode, the text cells, the DAC,
// and VideoMemory charged by the byte.
#include "platform/video.h"

#include <algorithm>

#include "common/error_code.h"
#include "platform/machine.h"
#include "platform/platform.h"

using platform::machine;

namespace platform {

// Moves rectangles of bytes between the caller and the machine's video memory, and passes mode,
// text cell and DAC requests on to the VGA. Each VideoMemory call first has span check the whole
// rectangle, then works row by row, then charges the clock, so a refused call neither writes nor
// costs anything. The state itself lives in machine().
uint8_t* VideoMemory::span(uint32_t offset, uint32_t width, uint32_t rows) {
  // The last row counts only its width, not a full 320 bytes: an 8 by 8 block at 61752 ends at
  // 61752 + 7 * 320 + 8 = 64000. The 64-bit sum keeps huge arguments from wrapping back into
  // range.
  const uint64_t last = rows == 0 ? offset : offset + uint64_t{rows - 1} * kScreenWidth + width;
  if (last > kVideoMemoryBytes) raiseError(kSubscriptOutOfRange);
  return machine().vga().videoMemory.data() + offset;
}

void VideoMemory::fill(uint32_t offset, uint8_t value, uint32_t width, uint32_t rows) {
  uint8_t* at = span(offset, width, rows);
  for (uint32_t r = 0; r < rows; ++r, at += kScreenWidth) std::fill(at, at + width, value);
  machine().clock().spendVideoBytes(int64_t{width} * rows);
}

void VideoMemory::copyIn(uint32_t offset, const uint8_t* from, uint32_t width, uint32_t rows) {
  uint8_t* at = span(offset, width, rows);
  for (uint32_t r = 0; r < rows; ++r, at += kScreenWidth, from += width)
    std::copy(from, from + width, at);
  machine().clock().spendVideoBytes(int64_t{width} * rows);
}

void VideoMemory::copyOut(uint32_t offset, uint8_t* into, uint32_t width, uint32_t rows) {
  const uint8_t* at = span(offset, width, rows);
  // std::copy returns the end of what it wrote, which keeps the caller's rows packed.
  for (uint32_t r = 0; r < rows; ++r, at += kScreenWidth) into = std::copy(at, at + width, into);
  machine().clock().spendVideoBytes(int64_t{width} * rows);
}

void VideoMemory::exclusiveOr(uint32_t offset, const uint8_t* from, uint32_t width, uint32_t rows) {
  uint8_t* at = span(offset, width, rows);
  for (uint32_t r = 0; r < rows; ++r, at += kScreenWidth, from += width)
    for (uint32_t i = 0; i < width; ++i) at[i] ^= from[i];
  machine().clock().spendVideoBytes(int64_t{width} * rows * 2);
}

}  // namespace platform

void setVideoMode(platform::ScreenMode mode) {
  machine().vga().setMode(mode);
  // A mode change is charged as if the whole 65536 bytes were written.
  machine().clock().spendVideoBytes(platform::kVideoMemoryBytes);
}

platform::ScreenMode videoMode() { return machine().vga().mode(); }

platform::TextCell textCell(int row, int column) { return machine().vga().cell(row, column); }

void setTextCell(int row, int column, platform::TextCell cell) {
  machine().vga().cell(row, column) = cell;
}

void fillTextCells(platform::TextCell cell) { machine().vga().text.fill(cell); }

void loadDefaultDac() { machine().vga().dac = platform::defaultVgaPalette(); }

platform::VideoMemory videoMemory() { return {}; }
