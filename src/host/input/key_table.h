// The keys of a 101/102-key PC keyboard: one table of set-1 codes shared by the window's
// host keys (window/sdl_keys.h finds them by the host's scan code) and the input script's key
// names.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace host {

struct KeyInfo {
  const char* name;  // the input script's name ("Esc", "Keypad8", "A", "!")
  uint8_t makeCode;  // set-1 make code
  bool extended;     // sent with an 0xE0 prefix (the grey cursor and editing keys)
  char plain;        // the character it types, 0 for none (then the BIOS buffers 0 + scan code)
  char shifted;      // the character it types with Shift
  bool buffered;     // false for the modifiers and lock keys, which the BIOS only notes
};

// Every key of the keyboard, for tests that go through them all.
std::span<const KeyInfo> allKeys();

// "Esc", "Up", "Keypad8", "F12", "A", "7", "!" ... ; nullptr for an unknown name.
const KeyInfo* keyByName(std::string_view name);
// The key that types this character, shifted or not; nullptr if none does.
const KeyInfo* keyForCharacter(char character);
// The key with this make code; nullptr if none.
const KeyInfo* keyForMakeCode(uint8_t makeCode, bool extended);

}  // namespace host
