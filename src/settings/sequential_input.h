// Byte-by-byte reading of a sequential text file with one byte of look-ahead, for the item
// reader of user.cfg.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"

// The longest text line or item a program string can hold; a longer one fails with 7.
constexpr size_t kLongestTextItem = 32767;

// Adds one byte read from a file to a text, failing with 7 past the longest text.
void appendTextByte(std::string& text, int byte);

class SequentialInput {
 public:
  // Fills up to `count` bytes and returns how many it gave; 0 at the end of the file.
  using Fill = std::function<int32_t(uint8_t* into, int32_t count)>;
  static constexpr int kEnd = -1;

  explicit SequentialInput(Fill fill) : fill_(std::move(fill)) {}
  // Over bytes held in memory (the view must outlive the reader).
  static SequentialInput ofBytes(std::string_view bytes);
  // Over an open file of the platform.
  static SequentialInput ofFile(int16_t handle) {
    return SequentialInput(
        [handle](uint8_t* into, int32_t count) { return readFileBytes(handle, into, count); });
  }

  // The next byte, or kEnd at the end of the file.
  int peek();
  // Takes the next byte; kEnd at the end of the file.
  int get();
  bool atEnd() { return peek() == kEnd; }

 private:
  static constexpr int32_t kBufferBytes = 512;  // one sector, as DOS reads
  Fill fill_;
  std::array<uint8_t, kBufferBytes> buffer_{};
  int32_t have_ = 0;
  int32_t next_ = 0;
  bool ended_ = false;
};
