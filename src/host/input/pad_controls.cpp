// Game controller control names and their default keys.
#include "host/input/pad_controls.h"

#include <array>
#include <cctype>

namespace host {
namespace {

// Ties each controller control to its name and its default PC key through one table, indexed by
// the control's enum value. Names are found by a linear search that ignores case, and default keys
// are kept as key names that keyByName resolves at each call.
struct ControlInfo {
  const char* name;
  const char* defaultKey;  // the input script's key name, nullptr for none
};

// Rows must stand in PadControl's order, because the casts between row number and enum value go
// both ways: row 11 is DpadUp. A missing row would still compile and leave a null name at the end.
constexpr std::array<ControlInfo, kPadControls> kControls = {{
    {"A", "Space"},  // the bottom face button chooses
    {"B", "Esc"},
    {"X", nullptr},
    {"Y", "Backspace"},
    {"Back", "Esc"},
    {"Guide", nullptr},
    {"Start", "Enter"},
    {"LeftStick", nullptr},
    {"RightStick", nullptr},
    {"LeftShoulder", nullptr},
    {"RightShoulder", nullptr},
    {"DpadUp", "Up"},
    {"DpadDown", "Down"},
    {"DpadLeft", "Left"},
    {"DpadRight", "Right"},
    {"Misc1", nullptr},
    {"Paddle1", nullptr},
    {"Paddle2", nullptr},
    {"Paddle3", nullptr},
    {"Paddle4", nullptr},
    {"Touchpad", nullptr},
    {"StickUp", "Up"},
    {"StickDown", "Down"},
    {"StickLeft", "Left"},
    {"StickRight", "Right"},
    {"LeftTrigger", nullptr},
    {"RightTrigger", nullptr},
}};

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // tolower is undefined for negative values other than EOF, so each char is made unsigned first.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

const char* padControlName(PadControl control) {
  return kControls[static_cast<size_t>(control)].name;
}

std::optional<PadControl> padControlByName(std::string_view name) {
  for (size_t i = 0; i < kControls.size(); ++i)
    if (sameName(name, kControls[i].name)) return static_cast<PadControl>(i);
  return std::nullopt;
}

const KeyInfo* defaultPadKey(PadControl control) {
  const char* key = kControls[static_cast<size_t>(control)].defaultKey;
  return key ? keyByName(key) : nullptr;
}

}  // namespace host
