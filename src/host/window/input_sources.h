// Where the window's PC key events come from: the host's keys (by place, through the key
// mapping, with the character of the host's keyboard layout) and the game controllers (through
// the pad mapping). A PC key held by two sources goes up only when both let go; a pad drives
// nothing while the window is in the background. The key events go to the machine's mailbox.
#pragma once
#include <SDL.h>

#include <chrono>
#include <vector>

#include "host/input/input_mailbox.h"
#include "host/input/key_combiner.h"
#include "host/input/key_mapping.h"
#include "host/input/keyboard_layout.h"
#include "host/window/game_pads.h"
#include "host/window/hotkeys.h"
#include "host/window/sdl_keys.h"

namespace host {

class InputSources {
 public:
  InputSources(InputMailbox& mailbox, KeyboardLayout layout, KeyMapping mapping);

  // Starts the game controllers; the reason when there are none to be had.
  std::string openPads(bool verbose) { return pads_.open(verbose); }
  // The keys one host key event came to after the hotkey filter.
  void takeKeys(const SDL_KeyboardEvent& event, const std::vector<HostKeyEvent>& keys);
  // A game controller event; false when the event is none.
  bool takePadEvent(const SDL_Event& event);
  // The window gained or lost the keyboard focus: in the background pads let go and wait.
  void focusChanged(bool focused);

 private:
  using Moment = std::chrono::steady_clock::time_point;
  Typed typedOf(const KeyInfo& hostKey, const KeyInfo& pcKey, SDL_Keycode symbol) const;
  void press(KeyHolder holder, const KeyInfo& key, Typed typed, Moment at);
  void letGo(KeyHolder holder, Moment at);
  void post(const KeyInfo& key, bool pressed, Typed typed, Moment at);

  InputMailbox& mailbox_;
  KeyboardLayout layout_;
  KeyMapping mapping_;
  KeyCombiner combiner_;
  GamePads pads_;
  std::vector<PadChange> changes_;
  bool focused_ = false;
};

}  // namespace host
