// Key symbols of the host's layout to code page 437 characters.
#include "host/input/keyboard_layout.h"

#include "platform/cp437.h"

namespace host {
namespace {

constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kLastAscii = 0x7E;
constexpr uint8_t kSecondHalf = 0x80;
constexpr uint8_t kTypewriterPlace = 0x35;  // the main block's last character key ("/")
constexpr uint8_t kNinetySecondKey = 0x56;  // the 102nd key, beside the left Shift

// The keys of the main block that type a character on a US keyboard: a layout moves them.
bool typesOnLayout(const KeyInfo& key) {
  if (key.extended || key.plain <= ' ') return false;
  return key.makeCode <= kTypewriterPlace || key.makeCode == kNinetySecondKey;
}

char32_t lowerCase(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

}  // namespace

std::optional<uint8_t> cp437ByteOf(char32_t codePoint) {
  if (codePoint >= kFirstPrintable && codePoint <= kLastAscii)
    return static_cast<uint8_t>(codePoint);
  if (codePoint < kSecondHalf) return std::nullopt;
  for (int byte = kSecondHalf; byte <= 0xFF; ++byte)
    if (platform::cp437ToUnicode(static_cast<uint8_t>(byte)) == codePoint)
      return static_cast<uint8_t>(byte);
  return std::nullopt;
}

std::optional<uint8_t> cp437ByteOfUtf8(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<uint8_t>(text[0]);
  size_t length = 1;
  char32_t c = lead;
  if (lead >= 0xF0) {
    length = 4, c = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3, c = lead & 0x0F;
  } else if (lead >= 0xC0) {
    length = 2, c = lead & 0x1F;
  } else if (lead >= kSecondHalf) {
    return std::nullopt;  // a continuation byte cannot start a character
  }
  if (text.size() != length) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[i]);
    if ((next & 0xC0) != kSecondHalf) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  return cp437ByteOf(c);
}

std::optional<char> layoutCharacter(const KeyInfo& key, char32_t symbol) {
  if (!typesOnLayout(key)) return std::nullopt;
  const std::optional<uint8_t> byte = cp437ByteOf(lowerCase(symbol));
  return static_cast<char>(byte.value_or(0));
}

}  // namespace host
