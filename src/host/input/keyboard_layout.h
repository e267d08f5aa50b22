// The player's keyboard layout: scan codes always name a key's place, and the character the
// BIOS buffers for a typed key is the one printed on it, as a DOS keyboard driver of the
// player's country gives it, taken from the host's key symbol and kept to code page 437.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/input/key_table.h"

namespace host {

enum class KeyboardLayout : uint8_t { Host, Us };

// The code page 437 byte of a Unicode character; none when the code page has no such
// character (the control codes below 32 have none either).
std::optional<uint8_t> cp437ByteOf(char32_t codePoint);

// The code page 437 byte of a text holding one character in UTF-8 ("é" is 0x82).
std::optional<uint8_t> cp437ByteOfUtf8(std::string_view text);

// The unshifted character the host's layout gives this key, from its key symbol (the
// Unicode character SDL names it by, 0 for a symbol that is no character, such as a dead key):
// none when the key keeps its US character (the arrows, Space, Esc, Enter, the keypad and every
// key without one), else the code page 437 byte, 0 when the symbol has none (the key still
// arrives, without a character).
std::optional<char> layoutCharacter(const KeyInfo& key, char32_t symbol);

}  // namespace host
