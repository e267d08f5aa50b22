// Set-1 make codes of a US 101/102-key PC keyboard, with the keypad as it reads with
// NumLock off: its digit keys are the keypad's arrows and editing keys.
#include "host/input/key_table.h"

#include <cctype>

namespace host {
namespace {

// name, make code, E0, plain, shifted, buffered
constexpr KeyInfo kKeys[] = {
    {"Esc", 0x01, false, 27, 27, true},
    {"1", 0x02, false, '1', '!', true},
    {"2", 0x03, false, '2', '@', true},
    {"3", 0x04, false, '3', '#', true},
    {"4", 0x05, false, '4', '$', true},
    {"5", 0x06, false, '5', '%', true},
    {"6", 0x07, false, '6', '^', true},
    {"7", 0x08, false, '7', '&', true},
    {"8", 0x09, false, '8', '*', true},
    {"9", 0x0A, false, '9', '(', true},
    {"0", 0x0B, false, '0', ')', true},
    {"-", 0x0C, false, '-', '_', true},
    {"=", 0x0D, false, '=', '+', true},
    {"Backspace", 0x0E, false, 8, 8, true},
    {"Tab", 0x0F, false, 9, 0, true},
    {"Q", 0x10, false, 'q', 'Q', true},
    {"W", 0x11, false, 'w', 'W', true},
    {"E", 0x12, false, 'e', 'E', true},
    {"R", 0x13, false, 'r', 'R', true},
    {"T", 0x14, false, 't', 'T', true},
    {"Y", 0x15, false, 'y', 'Y', true},
    {"U", 0x16, false, 'u', 'U', true},
    {"I", 0x17, false, 'i', 'I', true},
    {"O", 0x18, false, 'o', 'O', true},
    {"P", 0x19, false, 'p', 'P', true},
    {"[", 0x1A, false, '[', '{', true},
    {"]", 0x1B, false, ']', '}', true},
    {"Enter", 0x1C, false, 13, 13, true},
    {"LeftCtrl", 0x1D, false, 0, 0, false},
    {"A", 0x1E, false, 'a', 'A', true},
    {"S", 0x1F, false, 's', 'S', true},
    {"D", 0x20, false, 'd', 'D', true},
    {"F", 0x21, false, 'f', 'F', true},
    {"G", 0x22, false, 'g', 'G', true},
    {"H", 0x23, false, 'h', 'H', true},
    {"J", 0x24, false, 'j', 'J', true},
    {"K", 0x25, false, 'k', 'K', true},
    {"L", 0x26, false, 'l', 'L', true},
    {";", 0x27, false, ';', ':', true},
    {"'", 0x28, false, '\'', '"', true},
    {"`", 0x29, false, '`', '~', true},
    {"LeftShift", 0x2A, false, 0, 0, false},
    {"\\", 0x2B, false, '\\', '|', true},
    {"Z", 0x2C, false, 'z', 'Z', true},
    {"X", 0x2D, false, 'x', 'X', true},
    {"C", 0x2E, false, 'c', 'C', true},
    {"V", 0x2F, false, 'v', 'V', true},
    {"B", 0x30, false, 'b', 'B', true},
    {"N", 0x31, false, 'n', 'N', true},
    {"M", 0x32, false, 'm', 'M', true},
    {",", 0x33, false, ',', '<', true},
    {".", 0x34, false, '.', '>', true},
    {"/", 0x35, false, '/', '?', true},
    {"RightShift", 0x36, false, 0, 0, false},
    {"KeypadStar", 0x37, false, '*', '*', true},
    {"LeftAlt", 0x38, false, 0, 0, false},
    {"Space", 0x39, false, ' ', ' ', true},
    {"CapsLock", 0x3A, false, 0, 0, false},
    {"F1", 0x3B, false, 0, 0, true},
    {"F2", 0x3C, false, 0, 0, true},
    {"F3", 0x3D, false, 0, 0, true},
    {"F4", 0x3E, false, 0, 0, true},
    {"F5", 0x3F, false, 0, 0, true},
    {"F6", 0x40, false, 0, 0, true},
    {"F7", 0x41, false, 0, 0, true},
    {"F8", 0x42, false, 0, 0, true},
    {"F9", 0x43, false, 0, 0, true},
    {"F10", 0x44, false, 0, 0, true},
    {"NumLock", 0x45, false, 0, 0, false},
    {"ScrollLock", 0x46, false, 0, 0, false},
    {"Keypad7", 0x47, false, 0, 0, true},
    {"Keypad8", 0x48, false, 0, 0, true},
    {"Keypad9", 0x49, false, 0, 0, true},
    {"KeypadMinus", 0x4A, false, '-', '-', true},
    {"Keypad4", 0x4B, false, 0, 0, true},
    {"Keypad5", 0x4C, false, 0, 0, true},
    {"Keypad6", 0x4D, false, 0, 0, true},
    {"KeypadPlus", 0x4E, false, '+', '+', true},
    {"Keypad1", 0x4F, false, 0, 0, true},
    {"Keypad2", 0x50, false, 0, 0, true},
    {"Keypad3", 0x51, false, 0, 0, true},
    {"Keypad0", 0x52, false, 0, 0, true},
    {"KeypadPoint", 0x53, false, 0, 0, true},
    {"<", 0x56, false, '\\', '|', true},  // the 102nd key
    {"F11", 0x57, false, 0, 0, true},
    {"F12", 0x58, false, 0, 0, true},
    {"KeypadEnter", 0x1C, true, 13, 13, true},
    {"RightCtrl", 0x1D, true, 0, 0, false},
    {"KeypadSlash", 0x35, true, '/', '/', true},
    {"PrintScreen", 0x37, true, 0, 0, true},
    {"RightAlt", 0x38, true, 0, 0, false},
    {"Home", 0x47, true, 0, 0, true},
    {"Up", 0x48, true, 0, 0, true},
    {"PageUp", 0x49, true, 0, 0, true},
    {"Left", 0x4B, true, 0, 0, true},
    {"Right", 0x4D, true, 0, 0, true},
    {"End", 0x4F, true, 0, 0, true},
    {"Down", 0x50, true, 0, 0, true},
    {"PageDown", 0x51, true, 0, 0, true},
    {"Insert", 0x52, true, 0, 0, true},
    {"Delete", 0x53, true, 0, 0, true},
};

}  // namespace

// The span views a static table, so pointers to its rows stay valid for the whole run. A row's
// address is the key's identity: KeyCombiner and KeyMapping use it as a map key, and a copied
// KeyInfo would count as another key.
std::span<const KeyInfo> allKeys() { return kKeys; }

// Exact names are tried first over the whole table, keypad included, and case matters: "Up" is
// found, "up" is not. Only a single character falls back to keyForCharacter, so "a" gives the A
// key and "!" the 1 key. Names win over characters: "<" is the 102nd key here, while
// keyForCharacter('<') gives the comma key. Callers that need an exact name compare it with the
// result's name.
const KeyInfo* keyByName(std::string_view name) {
  for (const KeyInfo& key : kKeys)
    if (name == key.name) return &key;
  // A letter may be named small too; punctuation by its shifted character as well.
  if (name.size() == 1) return keyForCharacter(name[0]);
  return nullptr;
}

// Searches both the plain and the shifted column, so 'a' and 'A' give the same row and the result
// does not tell whether Shift is needed. A caller that cares must carry the character along, as
// the script does in Typed.
const KeyInfo* keyForCharacter(char character) {
  // Enter's row holds 13, so a line feed, 10, would otherwise find no key.
  if (character == '\n') character = '\r';
  for (const KeyInfo& key : kKeys) {
    // The keypad and the 102nd key type characters too, but a typist uses the main block.
    const bool mainBlock = !key.extended && (key.makeCode <= 0x36 || key.makeCode == 0x39);
    // The range ends at the right Shift, with Space added at 0x39. This leaves out KeypadStar at
    // 0x37, so '*' gives the 8 key, and the extended test drops KeypadSlash, which shares 0x35
    // with the main slash.
    if (mainBlock && (key.plain == character || key.shifted == character)) return &key;
  }
  // Characters a US main block cannot make end here, among them the bytes of a UTF-8 accented
  // letter, which is why a script's `type` refuses them.
  return nullptr;
}

// The make code alone is ambiguous: 0x48 is Keypad8 without the E0 prefix and Up with it. The pair
// is unique in the table, so the order of the rows does not matter here. The code must come
// without the release bit, since no row has a code above 0x58; an unlisted pair gives nullptr.
const KeyInfo* keyForMakeCode(uint8_t makeCode, bool extended) {
  for (const KeyInfo& key : kKeys)
    if (key.makeCode == makeCode && key.extended == extended) return &key;
  return nullptr;
}

}  // namespace host
