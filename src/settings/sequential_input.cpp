// Sequential file reading with one byte of look-ahead.
#include "settings/sequential_input.h"

#include <algorithm>

#include "common/error_code.h"

// The length is tested first: the 32767th byte still fits, the next one raises and leaves the text
// unchanged.
void appendTextByte(std::string& text, int byte) {
  if (text.size() >= kLongestTextItem) raiseError(kOutOfMemory);
  text += static_cast<char>(byte);
}

SequentialInput SequentialInput::ofBytes(std::string_view bytes) {
  return SequentialInput([bytes, at = size_t{0}](uint8_t* into, int32_t count) mutable {
    // Once at reaches the size, n is 0, which peek takes as the end.
    const size_t n = std::min(bytes.size() - at, static_cast<size_t>(count));
    std::copy_n(bytes.data() + at, n, into);
    at += n;
    return static_cast<int32_t>(n);
  });
}

int SequentialInput::peek() {
  if (next_ == have_) {
    // After a fill of 0 or less, fill_ is not called again; each later call gives kEnd.
    if (ended_) return kEnd;
    have_ = fill_(buffer_.data(), kBufferBytes);
    next_ = 0;
    if (have_ <= 0) {
      have_ = 0;
      ended_ = true;
      return kEnd;
    }
  }
  return buffer_[static_cast<size_t>(next_)];
}

int SequentialInput::get() {
  const int byte = peek();
  if (byte != kEnd) ++next_;
  return byte;
}
