// Host keys and game controllers to PC key events.
#include "host/window/input_sources.h"

namespace host {
namespace {

// The character a key symbol names; 0 for a symbol that is none (SDL names keys without a
// character by their scan code).
char32_t characterOfSymbol(SDL_Keycode symbol) {
  return (symbol & SDLK_SCANCODE_MASK) || symbol < 0 ? 0 : static_cast<char32_t>(symbol);
}

}  // namespace

InputSources::InputSources(InputMailbox& mailbox, KeyboardLayout layout, KeyMapping mapping)
    : mailbox_(mailbox), layout_(layout), mapping_(std::move(mapping)) {}

Typed InputSources::typedOf(const KeyInfo& hostKey, const KeyInfo& pcKey,
                            SDL_Keycode symbol) const {
  // A mapped key is the PC key it is mapped to, with that key's own character.
  if (layout_ == KeyboardLayout::Us || &pcKey != &hostKey) return {};
  const std::optional<char> plain = layoutCharacter(hostKey, characterOfSymbol(symbol));
  return plain ? Typed::onLayout(*plain) : Typed{};
}

void InputSources::takeKeys(const SDL_KeyboardEvent& event, const std::vector<HostKeyEvent>& keys) {
  const Moment at = std::chrono::steady_clock::now();
  for (const HostKeyEvent& k : keys) {
    // Every key goes by its place on the keyboard; the keypad reads as with NumLock off.
    const KeyInfo* hostKey = keyForHostKey(k.scancode);
    if (!hostKey) continue;
    const KeyHolder holder = hostKeyHolder(k.scancode);
    if (!k.pressed) {
      letGo(holder, at);
      continue;
    }
    const KeyInfo* pcKey = mapping_.pcKeyOf(*hostKey);
    if (!pcKey) continue;  // disabled
    // A modifier held back by the hotkey filter comes with another key's event: its own
    // symbol is no character anyway.
    const SDL_Keycode symbol =
        k.scancode == event.keysym.scancode ? event.keysym.sym : SDLK_UNKNOWN;
    press(holder, *pcKey, typedOf(*hostKey, *pcKey, symbol), at);
  }
}

bool InputSources::takePadEvent(const SDL_Event& event) {
  changes_.clear();
  if (!pads_.take(event, changes_)) return false;
  const Moment at = std::chrono::steady_clock::now();
  for (const PadChange& change : changes_) {
    const KeyHolder holder = padHolder(change.pad, static_cast<int>(change.control));
    if (!change.down) {
      letGo(holder, at);
      continue;
    }
    const KeyInfo* pcKey = mapping_.pcKeyOf(change.control);
    if (focused_ && pcKey) press(holder, *pcKey, {}, at);
  }
  return true;
}

void InputSources::focusChanged(bool focused) {
  focused_ = focused;
  if (focused) return;
  const Moment at = std::chrono::steady_clock::now();
  for (const KeyInfo* key : combiner_.letGoPads()) post(*key, false, {}, at);
}

void InputSources::press(KeyHolder holder, const KeyInfo& key, Typed typed, Moment at) {
  std::vector<const KeyInfo*> released;
  const KeyCombiner::Press pressed = combiner_.press(holder, key, released);
  for (const KeyInfo* up : released) post(*up, false, {}, at);
  if (pressed != KeyCombiner::Press::AlreadyDown) post(key, true, typed, at);
}

void InputSources::letGo(KeyHolder holder, Moment at) {
  if (const KeyInfo* key = combiner_.letGo(holder)) post(*key, false, {}, at);
}

void InputSources::post(const KeyInfo& key, bool pressed, Typed typed, Moment at) {
  mailbox_.post({HostInput::Kind::Key, &key, pressed, at, typed});
}

}  // namespace host
