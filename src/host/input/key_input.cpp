// Modifier state and BIOS characters of the host's key events.
#include "host/input/key_input.h"

#include "platform/machine.h"

namespace host {
namespace {

constexpr uint8_t kLeftShift = 0x2A, kRightShift = 0x36, kCtrl = 0x1D, kAlt = 0x38,
                  kCapsLock = 0x3A;

bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

platform::Key pcKey(const KeyInfo& key, char character) {
  return platform::Key{key.makeCode, key.extended, static_cast<uint8_t>(character), key.buffered};
}

}  // namespace

void KeyInput::noteModifier(const KeyInfo& key, bool pressed) {
  switch (key.makeCode) {
    case kLeftShift:
      leftShift_ = pressed;
      break;
    case kRightShift:
      rightShift_ = pressed;
      break;
    case kCtrl:
      (key.extended ? rightCtrl_ : leftCtrl_) = pressed;
      break;
    case kAlt:
      (key.extended ? rightAlt_ : leftAlt_) = pressed;
      break;
    case kCapsLock:
      // The lock toggles once per press, however long the key is held.
      if (pressed && !capsLockHeld_) capsLock_ = !capsLock_;
      capsLockHeld_ = pressed;
      break;
    default:
      break;
  }
}

char KeyInput::characterOf(const KeyInfo& key) const {
  if (key.plain == 0) return 0;
  const bool shift = leftShift_ || rightShift_;
  // Alt with a key, and Ctrl with a key that has no control character, give 0 and the scan code.
  if (leftAlt_ || rightAlt_) return 0;
  if (leftCtrl_ || rightCtrl_)
    return isLetter(key.plain) ? static_cast<char>(key.plain - 'a' + 1) : 0;
  if (isLetter(key.plain)) return shift != capsLock_ ? key.shifted : key.plain;
  return shift ? key.shifted : key.plain;
}

char KeyInput::characterOnLayout(const KeyInfo& key, char plain) const {
  // Where the layout agrees with a US keyboard, Shift gives what it gives there.
  if (plain == key.plain) return characterOf(key);
  if (plain == 0 || leftAlt_ || rightAlt_) return 0;
  if (leftCtrl_ || rightCtrl_) return isLetter(plain) ? static_cast<char>(plain - 'a' + 1) : 0;
  const bool shift = leftShift_ || rightShift_;
  if (isLetter(plain)) return shift != capsLock_ ? static_cast<char>(plain - 'a' + 'A') : plain;
  // A key symbol names the unshifted character only: what Shift makes of a key the layout
  // moved is not known, and the key arrives without a character.
  return shift ? 0 : plain;
}

void KeyInput::press(const KeyInfo& key, Typed typed) {
  noteModifier(key, true);
  const char made = characterOf(key);
  char character = made;
  if (typed.kind == Typed::Kind::Given) character = typed.character;
  if (typed.kind == Typed::Kind::Layout) character = characterOnLayout(key, typed.character);
  if (listener_) listener_(key, true, character == made ? Typed{} : Typed::given(character));
  platform::machine().keyboard().press(pcKey(key, character));
}

void KeyInput::release(const KeyInfo& key) {
  noteModifier(key, false);
  if (listener_) listener_(key, false, Typed{});
  platform::machine().keyboard().release(pcKey(key, 0));
}

}  // namespace host
