// An image buffer of a front-end screen: a block of conventional memory of a fixed number
// of 16-bit words, taken when the screen starts and given back when it returns.
#pragma once
#include <cstdint>

#include "platform/platform.h"
#include "screen/pictures.h"

class ScreenBuffer {
 public:
  explicit ScreenBuffer(uint32_t words) : block_(allocateMemoryBlock(words * 2)) {}
  ~ScreenBuffer() { freeMemoryBlock(block_); }
  ScreenBuffer(const ScreenBuffer&) = delete;
  ScreenBuffer& operator=(const ScreenBuffer&) = delete;

  ByteBuffer bytes() { return ByteBuffer(memoryBlockBytes(block_), block_.lengthBytes); }

 private:
  platform::MemoryBlock block_;
};
