// The controls of a game controller as the player names them (map-pad entries), and the
// PC keys they give by default: the D-pad and the left stick the grey arrows, A Space, B and
// Back Esc, Start Enter, Y Backspace.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "host/input/key_table.h"

namespace host {

// The buttons in the order of SDL's game controller buttons, then the left stick's four
// directions and the two triggers, which act as buttons too.
enum class PadControl : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Misc1,
  Paddle1,
  Paddle2,
  Paddle3,
  Paddle4,
  Touchpad,
  StickUp,
  StickDown,
  StickLeft,
  StickRight,
  LeftTrigger,
  RightTrigger,
};
constexpr int kPadControls = static_cast<int>(PadControl::RightTrigger) + 1;
// The controls that are buttons of SDL's game controller, A up to Touchpad.
constexpr int kPadButtons = static_cast<int>(PadControl::Touchpad) + 1;

// "A", "Start", "DpadUp", "StickLeft", "LeftTrigger" ...
const char* padControlName(PadControl control);
// A control by its name, in any letter case; none for an unknown name.
std::optional<PadControl> padControlByName(std::string_view name);
// The PC key a control gives unless the configuration maps it; nullptr for none.
const KeyInfo* defaultPadKey(PadControl control);

}  // namespace host
