// Set-1 make codes of a US 101/102-key PC keyboard, with the keypad as it reads with
// NumLock off: its digit keys are the keypad's arrows and editing keys.
#include "host/input/key_table.h"

#include <SDL.h>

#include <cctype>

namespace host {
namespace {

// name, SDL scan code, make code, E0, plain, shifted, buffered
constexpr KeyInfo kKeys[] = {
    {"Esc", SDL_SCANCODE_ESCAPE, 0x01, false, 27, 27, true},
    {"1", SDL_SCANCODE_1, 0x02, false, '1', '!', true},
    {"2", SDL_SCANCODE_2, 0x03, false, '2', '@', true},
    {"3", SDL_SCANCODE_3, 0x04, false, '3', '#', true},
    {"4", SDL_SCANCODE_4, 0x05, false, '4', '$', true},
    {"5", SDL_SCANCODE_5, 0x06, false, '5', '%', true},
    {"6", SDL_SCANCODE_6, 0x07, false, '6', '^', true},
    {"7", SDL_SCANCODE_7, 0x08, false, '7', '&', true},
    {"8", SDL_SCANCODE_8, 0x09, false, '8', '*', true},
    {"9", SDL_SCANCODE_9, 0x0A, false, '9', '(', true},
    {"0", SDL_SCANCODE_0, 0x0B, false, '0', ')', true},
    {"-", SDL_SCANCODE_MINUS, 0x0C, false, '-', '_', true},
    {"=", SDL_SCANCODE_EQUALS, 0x0D, false, '=', '+', true},
    {"Backspace", SDL_SCANCODE_BACKSPACE, 0x0E, false, 8, 8, true},
    {"Tab", SDL_SCANCODE_TAB, 0x0F, false, 9, 0, true},
    {"Q", SDL_SCANCODE_Q, 0x10, false, 'q', 'Q', true},
    {"W", SDL_SCANCODE_W, 0x11, false, 'w', 'W', true},
    {"E", SDL_SCANCODE_E, 0x12, false, 'e', 'E', true},
    {"R", SDL_SCANCODE_R, 0x13, false, 'r', 'R', true},
    {"T", SDL_SCANCODE_T, 0x14, false, 't', 'T', true},
    {"Y", SDL_SCANCODE_Y, 0x15, false, 'y', 'Y', true},
    {"U", SDL_SCANCODE_U, 0x16, false, 'u', 'U', true},
    {"I", SDL_SCANCODE_I, 0x17, false, 'i', 'I', true},
    {"O", SDL_SCANCODE_O, 0x18, false, 'o', 'O', true},
    {"P", SDL_SCANCODE_P, 0x19, false, 'p', 'P', true},
    {"[", SDL_SCANCODE_LEFTBRACKET, 0x1A, false, '[', '{', true},
    {"]", SDL_SCANCODE_RIGHTBRACKET, 0x1B, false, ']', '}', true},
    {"Enter", SDL_SCANCODE_RETURN, 0x1C, false, 13, 13, true},
    {"LeftCtrl", SDL_SCANCODE_LCTRL, 0x1D, false, 0, 0, false},
    {"A", SDL_SCANCODE_A, 0x1E, false, 'a', 'A', true},
    {"S", SDL_SCANCODE_S, 0x1F, false, 's', 'S', true},
    {"D", SDL_SCANCODE_D, 0x20, false, 'd', 'D', true},
    {"F", SDL_SCANCODE_F, 0x21, false, 'f', 'F', true},
    {"G", SDL_SCANCODE_G, 0x22, false, 'g', 'G', true},
    {"H", SDL_SCANCODE_H, 0x23, false, 'h', 'H', true},
    {"J", SDL_SCANCODE_J, 0x24, false, 'j', 'J', true},
    {"K", SDL_SCANCODE_K, 0x25, false, 'k', 'K', true},
    {"L", SDL_SCANCODE_L, 0x26, false, 'l', 'L', true},
    {";", SDL_SCANCODE_SEMICOLON, 0x27, false, ';', ':', true},
    {"'", SDL_SCANCODE_APOSTROPHE, 0x28, false, '\'', '"', true},
    {"`", SDL_SCANCODE_GRAVE, 0x29, false, '`', '~', true},
    {"LeftShift", SDL_SCANCODE_LSHIFT, 0x2A, false, 0, 0, false},
    {"\\", SDL_SCANCODE_BACKSLASH, 0x2B, false, '\\', '|', true},
    {"Z", SDL_SCANCODE_Z, 0x2C, false, 'z', 'Z', true},
    {"X", SDL_SCANCODE_X, 0x2D, false, 'x', 'X', true},
    {"C", SDL_SCANCODE_C, 0x2E, false, 'c', 'C', true},
    {"V", SDL_SCANCODE_V, 0x2F, false, 'v', 'V', true},
    {"B", SDL_SCANCODE_B, 0x30, false, 'b', 'B', true},
    {"N", SDL_SCANCODE_N, 0x31, false, 'n', 'N', true},
    {"M", SDL_SCANCODE_M, 0x32, false, 'm', 'M', true},
    {",", SDL_SCANCODE_COMMA, 0x33, false, ',', '<', true},
    {".", SDL_SCANCODE_PERIOD, 0x34, false, '.', '>', true},
    {"/", SDL_SCANCODE_SLASH, 0x35, false, '/', '?', true},
    {"RightShift", SDL_SCANCODE_RSHIFT, 0x36, false, 0, 0, false},
    {"KeypadStar", SDL_SCANCODE_KP_MULTIPLY, 0x37, false, '*', '*', true},
    {"LeftAlt", SDL_SCANCODE_LALT, 0x38, false, 0, 0, false},
    {"Space", SDL_SCANCODE_SPACE, 0x39, false, ' ', ' ', true},
    {"CapsLock", SDL_SCANCODE_CAPSLOCK, 0x3A, false, 0, 0, false},
    {"F1", SDL_SCANCODE_F1, 0x3B, false, 0, 0, true},
    {"F2", SDL_SCANCODE_F2, 0x3C, false, 0, 0, true},
    {"F3", SDL_SCANCODE_F3, 0x3D, false, 0, 0, true},
    {"F4", SDL_SCANCODE_F4, 0x3E, false, 0, 0, true},
    {"F5", SDL_SCANCODE_F5, 0x3F, false, 0, 0, true},
    {"F6", SDL_SCANCODE_F6, 0x40, false, 0, 0, true},
    {"F7", SDL_SCANCODE_F7, 0x41, false, 0, 0, true},
    {"F8", SDL_SCANCODE_F8, 0x42, false, 0, 0, true},
    {"F9", SDL_SCANCODE_F9, 0x43, false, 0, 0, true},
    {"F10", SDL_SCANCODE_F10, 0x44, false, 0, 0, true},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR, 0x45, false, 0, 0, false},
    {"ScrollLock", SDL_SCANCODE_SCROLLLOCK, 0x46, false, 0, 0, false},
    {"Keypad7", SDL_SCANCODE_KP_7, 0x47, false, 0, 0, true},
    {"Keypad8", SDL_SCANCODE_KP_8, 0x48, false, 0, 0, true},
    {"Keypad9", SDL_SCANCODE_KP_9, 0x49, false, 0, 0, true},
    {"KeypadMinus", SDL_SCANCODE_KP_MINUS, 0x4A, false, '-', '-', true},
    {"Keypad4", SDL_SCANCODE_KP_4, 0x4B, false, 0, 0, true},
    {"Keypad5", SDL_SCANCODE_KP_5, 0x4C, false, 0, 0, true},
    {"Keypad6", SDL_SCANCODE_KP_6, 0x4D, false, 0, 0, true},
    {"KeypadPlus", SDL_SCANCODE_KP_PLUS, 0x4E, false, '+', '+', true},
    {"Keypad1", SDL_SCANCODE_KP_1, 0x4F, false, 0, 0, true},
    {"Keypad2", SDL_SCANCODE_KP_2, 0x50, false, 0, 0, true},
    {"Keypad3", SDL_SCANCODE_KP_3, 0x51, false, 0, 0, true},
    {"Keypad0", SDL_SCANCODE_KP_0, 0x52, false, 0, 0, true},
    {"KeypadPoint", SDL_SCANCODE_KP_PERIOD, 0x53, false, 0, 0, true},
    {"<", SDL_SCANCODE_NONUSBACKSLASH, 0x56, false, '\\', '|', true},  // the 102nd key
    {"F11", SDL_SCANCODE_F11, 0x57, false, 0, 0, true},
    {"F12", SDL_SCANCODE_F12, 0x58, false, 0, 0, true},
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER, 0x1C, true, 13, 13, true},
    {"RightCtrl", SDL_SCANCODE_RCTRL, 0x1D, true, 0, 0, false},
    {"KeypadSlash", SDL_SCANCODE_KP_DIVIDE, 0x35, true, '/', '/', true},
    {"PrintScreen", SDL_SCANCODE_PRINTSCREEN, 0x37, true, 0, 0, true},
    {"RightAlt", SDL_SCANCODE_RALT, 0x38, true, 0, 0, false},
    {"Home", SDL_SCANCODE_HOME, 0x47, true, 0, 0, true},
    {"Up", SDL_SCANCODE_UP, 0x48, true, 0, 0, true},
    {"PageUp", SDL_SCANCODE_PAGEUP, 0x49, true, 0, 0, true},
    {"Left", SDL_SCANCODE_LEFT, 0x4B, true, 0, 0, true},
    {"Right", SDL_SCANCODE_RIGHT, 0x4D, true, 0, 0, true},
    {"End", SDL_SCANCODE_END, 0x4F, true, 0, 0, true},
    {"Down", SDL_SCANCODE_DOWN, 0x50, true, 0, 0, true},
    {"PageDown", SDL_SCANCODE_PAGEDOWN, 0x51, true, 0, 0, true},
    {"Insert", SDL_SCANCODE_INSERT, 0x52, true, 0, 0, true},
    {"Delete", SDL_SCANCODE_DELETE, 0x53, true, 0, 0, true},
};

}  // namespace

std::span<const KeyInfo> allKeys() { return kKeys; }

const KeyInfo* keyByName(std::string_view name) {
  for (const KeyInfo& key : kKeys)
    if (name == key.name) return &key;
  // A letter may be named small too; punctuation by its shifted character as well.
  if (name.size() == 1) return keyForCharacter(name[0]);
  return nullptr;
}

const KeyInfo* keyForCharacter(char character) {
  if (character == '\n') character = '\r';
  for (const KeyInfo& key : kKeys) {
    // The keypad and the 102nd key type characters too, but a typist uses the main block.
    const bool mainBlock = !key.extended && (key.makeCode <= 0x36 || key.makeCode == 0x39);
    if (mainBlock && (key.plain == character || key.shifted == character)) return &key;
  }
  return nullptr;
}

const KeyInfo* keyForHostKey(int hostKey) {
  if (hostKey == 0) return nullptr;
  for (const KeyInfo& key : kKeys)
    if (key.hostKey == hostKey) return &key;
  return nullptr;
}

const KeyInfo* keyForMakeCode(uint8_t makeCode, bool extended) {
  for (const KeyInfo& key : kKeys)
    if (key.makeCode == makeCode && key.extended == extended) return &key;
  return nullptr;
}

}  // namespace host
