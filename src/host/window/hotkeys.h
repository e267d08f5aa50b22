// The host's hotkeys (Alt+Enter full screen, Ctrl+F5 screenshot, Ctrl+F6 audio recording,
// Ctrl+F7 OPL recording, Ctrl+F8 mute, Pause or Alt+Pause pause), taken whole: a Ctrl or Alt is
// held back until the next key shows whether it starts a hotkey, so neither the hotkey's key nor
// its modifier ever reaches the simulated keyboard, and each hotkey acts once per press whatever
// the host's key repeat does.
#pragma once
#include <SDL.h>

#include <vector>

namespace host {

enum class Hotkey { None, FullScreen, Screenshot, AudioRecording, OplRecording, Mute, Pause };

struct HostKeyEvent {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  bool pressed = false;
};

// What one host key event comes to: a hotkey, or key events for the simulated keyboard.
struct FilteredKeys {
  Hotkey hotkey = Hotkey::None;
  std::vector<HostKeyEvent> keys;
};

Hotkey hotkeyOf(SDL_Scancode scancode, Uint16 modifiers);

class HotkeyFilter {
 public:
  FilteredKeys take(const SDL_KeyboardEvent& event);
  // The window lost the keyboard: modifiers held back are forgotten (the host took them).
  void focusLost();

 private:
  static bool isModifier(SDL_Scancode scancode);
  bool has(const std::vector<SDL_Scancode>& set, SDL_Scancode scancode) const;
  void drop(std::vector<SDL_Scancode>& set, SDL_Scancode scancode);
  FilteredKeys press(SDL_Scancode scancode, Uint16 modifiers, bool repeat);
  FilteredKeys release(SDL_Scancode scancode);

  std::vector<SDL_Scancode> heldBack_;  // modifiers pressed and not yet passed on
  std::vector<SDL_Scancode> taken_;  // keys of a hotkey still down: theirs are ours till released
};

}  // namespace host
