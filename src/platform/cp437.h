// Code page 437: the PC character set, as Unicode code points.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The Unicode code point shown for a code page 437 byte (0 shows as a blank).
char32_t cp437ToUnicode(uint8_t byte);

// UTF-8 text of a code page 437 byte string, one code point per byte.
std::string cp437ToUtf8(const std::string& bytes);

// The letters a..z made A..Z; every other byte, the accented letters included, stays.
inline char upperCaseLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
inline void upperCaseLetters(std::string& text) {
  for (char& c : text) c = upperCaseLetter(c);
}

}  // namespace platform
