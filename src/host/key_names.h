// Key names of the input script and characters of `type`, as the PC keyboard delivers them.
#pragma once
#include <optional>
#include <string>

#include "platform/keyboard_device.h"

namespace host {

// "Esc", "Enter", "Up", "F1", "A", "7", "!" ... ; nothing for an unknown name.
std::optional<platform::Key> keyByName(const std::string& name);
// The key that types this character (with the character the BIOS then buffers).
std::optional<platform::Key> keyForCharacter(char character);

// The key with this make code as the BIOS sees it, shifted or not.
platform::Key keyForMakeCode(uint8_t makeCode, bool extended, bool shifted);

}  // namespace host
