// The host's side of the PC keyboard: key presses from the window and the input script
// become PC key events, with the characters the BIOS would make of them.
#pragma once
#include <functional>
#include <string>

#include "host/input/key_table.h"
#include "platform/keyboard_device.h"

namespace host {

// What a key press buffers in the BIOS: the key's own character on a US keyboard with the
// modifiers held; a character given whole (a script's quoted character; 0: none, so the BIOS
// buffers 0 and the scan code); or the unshifted character of the host's keyboard layout, to
// which the modifiers held apply.
struct Typed {
  enum class Kind : uint8_t { Own, Given, Layout };
  Kind kind = Kind::Own;
  char character = 0;

  static Typed given(char c) { return {Kind::Given, c}; }
  static Typed onLayout(char plain) { return {Kind::Layout, plain}; }
  // A script's character: 0 means the key's own.
  static Typed scripted(char c) { return c ? given(c) : Typed{}; }
  bool operator==(const Typed&) const = default;
};

class KeyInput {
 public:
  // Hears every key event as it reaches the keyboard: the key, its press or release, and
  // the character given for it (Own when it is the one the held modifiers make on a US
  // keyboard, else Given).
  using Listener = std::function<void(const KeyInfo& key, bool pressed, Typed typed)>;
  void setListener(Listener listener) { listener_ = std::move(listener); }
  // The same with the character given as a byte, 0 when it is the key's own (or none).
  using CharacterListener = std::function<void(const KeyInfo& key, bool pressed, char typed)>;
  void setListener(CharacterListener listener) {
    listener_ = [listener = std::move(listener)](const KeyInfo& key, bool pressed, Typed typed) {
      listener(key, pressed, typed.kind == Typed::Kind::Given ? typed.character : 0);
    };
  }

  void press(const KeyInfo& key, Typed typed = {});
  void release(const KeyInfo& key);

  // The character a press of this key makes now, as the BIOS reads Shift, Ctrl, Alt and
  // CapsLock; 0 for none (the BIOS then buffers 0 and the scan code).
  char characterOf(const KeyInfo& key) const;
  // The same for a key whose unshifted character on the host's layout is `plain` (0: none).
  char characterOnLayout(const KeyInfo& key, char plain) const;

 private:
  void noteModifier(const KeyInfo& key, bool pressed);

  bool leftShift_ = false, rightShift_ = false;
  bool leftCtrl_ = false, rightCtrl_ = false;
  bool leftAlt_ = false, rightAlt_ = false;
  bool capsLockHeld_ = false, capsLock_ = false;
  Listener listener_;
};

}  // namespace host
