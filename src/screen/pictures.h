// Pictures and image blocks: ImageFile loading, ImageBlock capture and drawing, lines,
// boxes and single pixels on the 320x200 screen.
#pragma once
#include <bit>
#include <cstdint>
#include <span>
#include <string>

static_assert(std::endian::native == std::endian::little,
              "word buffers are read as little-endian bytes");

// A destination or block buffer seen as bytes: the owners' word tables, or VideoMemory.
using ByteBuffer = std::span<uint8_t>;

template <typename WordTable>
ByteBuffer bytesOf(WordTable& table, int firstIndex, int count) {
  return ByteBuffer(reinterpret_cast<uint8_t*>(&table[firstIndex]), static_cast<size_t>(count) * 2);
}

enum class DrawAction { Copy, ExclusiveOr };

constexpr int kImageFileHeaderBytes = 7;
constexpr int kBlockHeaderBytes = 4;

void loadImageFile(const std::string& name, ByteBuffer destination);
void loadPicture(const std::string& name);
// `startWord` counts 16-bit words from the buffer's first byte.
void captureBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, ByteBuffer buffer,
                  int32_t startWord);
void drawBlock(int16_t x, int16_t y, ByteBuffer buffer, int32_t startWord, DrawAction action);
void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void drawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void fillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
int16_t readPixel(int16_t x, int16_t y);
