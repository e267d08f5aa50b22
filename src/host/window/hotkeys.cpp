// The hotkey filter between the host's key events and the simulated keyboard.
#include "host/window/hotkeys.h"

#include <algorithm>

namespace host {

Hotkey hotkeyOf(SDL_Scancode scancode, Uint16 modifiers) {
  const bool alt = modifiers & KMOD_ALT, ctrl = modifiers & KMOD_CTRL;
  if (alt && !ctrl && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER))
    return Hotkey::FullScreen;
  if (!ctrl && scancode == SDL_SCANCODE_PAUSE) return Hotkey::Pause;
  if (ctrl && !alt) {
    switch (scancode) {
      case SDL_SCANCODE_F5:
        return Hotkey::Screenshot;
      case SDL_SCANCODE_F6:
        return Hotkey::AudioRecording;
      case SDL_SCANCODE_F7:
        return Hotkey::OplRecording;
      case SDL_SCANCODE_F8:
        return Hotkey::Mute;
      default:
        break;
    }
  }
  return Hotkey::None;
}

bool HotkeyFilter::isModifier(SDL_Scancode scancode) {
  return scancode == SDL_SCANCODE_LCTRL || scancode == SDL_SCANCODE_RCTRL ||
         scancode == SDL_SCANCODE_LALT || scancode == SDL_SCANCODE_RALT;
}

bool HotkeyFilter::has(const std::vector<SDL_Scancode>& set, SDL_Scancode scancode) const {
  return std::find(set.begin(), set.end(), scancode) != set.end();
}

void HotkeyFilter::drop(std::vector<SDL_Scancode>& set, SDL_Scancode scancode) {
  set.erase(std::remove(set.begin(), set.end(), scancode), set.end());
}

FilteredKeys HotkeyFilter::take(const SDL_KeyboardEvent& event) {
  const SDL_Scancode scancode = event.keysym.scancode;
  return event.state == SDL_PRESSED ? press(scancode, event.keysym.mod, event.repeat != 0)
                                    : release(scancode);
}

FilteredKeys HotkeyFilter::press(SDL_Scancode scancode, Uint16 modifiers, bool repeat) {
  FilteredKeys out;
  if (has(taken_, scancode) || (repeat && has(heldBack_, scancode))) return out;
  if (isModifier(scancode) && !repeat) {
    heldBack_.push_back(scancode);
    return out;
  }
  out.hotkey = hotkeyOf(scancode, modifiers);
  if (out.hotkey != Hotkey::None) {
    // The hotkey's key and the modifiers held back with it are the host's until released.
    taken_.push_back(scancode);
    taken_.insert(taken_.end(), heldBack_.begin(), heldBack_.end());
    heldBack_.clear();
    if (repeat) out.hotkey = Hotkey::None;
    return out;
  }
  // An ordinary key: the modifiers held back were meant for the program after all.
  for (SDL_Scancode modifier : heldBack_) out.keys.push_back({modifier, true});
  heldBack_.clear();
  out.keys.push_back({scancode, true});
  return out;
}

FilteredKeys HotkeyFilter::release(SDL_Scancode scancode) {
  FilteredKeys out;
  if (has(taken_, scancode)) {
    drop(taken_, scancode);
    return out;
  }
  if (has(heldBack_, scancode)) {
    // A modifier pressed and released alone: a tap of its own.
    drop(heldBack_, scancode);
    out.keys.push_back({scancode, true});
  }
  out.keys.push_back({scancode, false});
  return out;
}

void HotkeyFilter::focusLost() { heldBack_.clear(); }

}  // namespace host
