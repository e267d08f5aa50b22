// The host's side of the PC keyboard: key presses from the window and the input script
// become PC key events, with the characters the BIOS would make of them.
#pragma once
#include <functional>
#include <string>

#include "host/input/key_table.h"
#include "platform/keyboard_device.h"

namespace host {

class KeyInput {
 public:
  // Hears every key event as it reaches the keyboard: the key, its press or release, and
  // the character given for it when that is not the one the held modifiers make.
  using Listener = std::function<void(const KeyInfo& key, bool pressed, char typed)>;
  void setListener(Listener listener) { listener_ = std::move(listener); }

  // `typed` is the character to buffer; 0: what the key makes with the modifiers held.
  void press(const KeyInfo& key, char typed = 0);
  void release(const KeyInfo& key);

  // The character a press of this key makes now, as the BIOS reads Shift, Ctrl, Alt and
  // CapsLock; 0 for none (the BIOS then buffers 0 and the scan code).
  char characterOf(const KeyInfo& key) const;

 private:
  void noteModifier(const KeyInfo& key, bool pressed);

  bool leftShift_ = false, rightShift_ = false;
  bool leftCtrl_ = false, rightCtrl_ = false;
  bool leftAlt_ = false, rightAlt_ = false;
  bool capsLockHeld_ = false, capsLock_ = false;
  Listener listener_;
};

}  // namespace host
