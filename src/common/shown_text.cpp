// Escaping outside text for the terminal, one character at a time.
#include "common/shown_text.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr const char* kCut = "...";

// The length of the UTF-8 character at `at`, or 0 when the bytes there are none (a stray
// continuation byte, an overlong or cut sequence, a C1 control, which some terminals obey).
size_t utf8Length(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return 0;
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  if (lead == 0xC2 && byte(at + 1) < 0xA0) return 0;   // U+0080..U+009F: C1 controls
  if (lead == 0xE0 && byte(at + 1) < 0xA0) return 0;   // overlong
  if (lead == 0xED && byte(at + 1) >= 0xA0) return 0;  // surrogates
  if (lead == 0xF0 && byte(at + 1) < 0x90) return 0;   // overlong
  if (lead == 0xF4 && byte(at + 1) >= 0x90) return 0;  // past U+10FFFF
  return length;
}

// How one byte that may not stand as it is shows.
std::string escaped(uint8_t byte) {
  switch (byte) {
    case '\r':
      return "\\r";
    case '\n':
      return "\\n";
    case '\t':
      return "\\t";
    default: {
      char text[8];
      std::snprintf(text, sizeof text, "\\x%02x", byte);
      return text;
    }
  }
}

}  // namespace

std::string shownText(std::string_view text, size_t limit) {
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<uint8_t>(text[i]);
    std::string piece;
    size_t length = 1;
    if (byte >= 0x20 && byte < 0x7F) {
      piece = std::string(1, text[i]);
    } else if (byte >= 0x80 && (length = utf8Length(text, i)) > 0) {
      piece = std::string(text.substr(i, length));
    } else {
      length = 1;
      piece = escaped(byte);
    }
    if (shown.size() + piece.size() > limit) return shown + kCut;
    shown += piece;
    i += length;
  }
  return shown;
}
