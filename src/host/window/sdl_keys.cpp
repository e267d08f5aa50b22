// SDL's scan code of each PC key, for the window's key events.
#include "host/window/sdl_keys.h"

#include <SDL.h>

namespace host {
namespace {

// Turns an SDL scan code into a key table entry in two steps: kHostKeys gives the name that goes
// with the code, and keyByName finds the entry under that name. Only the name links the two
// tables, so a row here has to use the spelling keyByName looks for. The rows are constant and the
// lookup keeps no state, so calls need no order. A code with no row ends as nullptr, which callers
// have to expect.
struct HostKey {
  SDL_Scancode scancode;
  const char* name;  // the key table's
};

// On a French layout the key right of Tab types A, yet SDL reports SDL_SCANCODE_Q for it and the
// row gives "Q". Keys that share a legend have rows of their own, as "Enter" and "KeypadEnter" do.
// SDL_SCANCODE_NONUSBACKSLASH is the extra key beside the left Shift on ISO keyboards. Each code
// stands here once; a second row for it would never be reached.
constexpr HostKey kHostKeys[] = {
    {SDL_SCANCODE_ESCAPE, "Esc"},
    {SDL_SCANCODE_1, "1"},
    {SDL_SCANCODE_2, "2"},
    {SDL_SCANCODE_3, "3"},
    {SDL_SCANCODE_4, "4"},
    {SDL_SCANCODE_5, "5"},
    {SDL_SCANCODE_6, "6"},
    {SDL_SCANCODE_7, "7"},
    {SDL_SCANCODE_8, "8"},
    {SDL_SCANCODE_9, "9"},
    {SDL_SCANCODE_0, "0"},
    {SDL_SCANCODE_MINUS, "-"},
    {SDL_SCANCODE_EQUALS, "="},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_Q, "Q"},
    {SDL_SCANCODE_W, "W"},
    {SDL_SCANCODE_E, "E"},
    {SDL_SCANCODE_R, "R"},
    {SDL_SCANCODE_T, "T"},
    {SDL_SCANCODE_Y, "Y"},
    {SDL_SCANCODE_U, "U"},
    {SDL_SCANCODE_I, "I"},
    {SDL_SCANCODE_O, "O"},
    {SDL_SCANCODE_P, "P"},
    {SDL_SCANCODE_LEFTBRACKET, "["},
    {SDL_SCANCODE_RIGHTBRACKET, "]"},
    {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_LCTRL, "LeftCtrl"},
    {SDL_SCANCODE_A, "A"},
    {SDL_SCANCODE_S, "S"},
    {SDL_SCANCODE_D, "D"},
    {SDL_SCANCODE_F, "F"},
    {SDL_SCANCODE_G, "G"},
    {SDL_SCANCODE_H, "H"},
    {SDL_SCANCODE_J, "J"},
    {SDL_SCANCODE_K, "K"},
    {SDL_SCANCODE_L, "L"},
    {SDL_SCANCODE_SEMICOLON, ";"},
    {SDL_SCANCODE_APOSTROPHE, "'"},
    {SDL_SCANCODE_GRAVE, "`"},
    {SDL_SCANCODE_LSHIFT, "LeftShift"},
    {SDL_SCANCODE_BACKSLASH, "\\"},
    {SDL_SCANCODE_Z, "Z"},
    {SDL_SCANCODE_X, "X"},
    {SDL_SCANCODE_C, "C"},
    {SDL_SCANCODE_V, "V"},
    {SDL_SCANCODE_B, "B"},
    {SDL_SCANCODE_N, "N"},
    {SDL_SCANCODE_M, "M"},
    {SDL_SCANCODE_COMMA, ","},
    {SDL_SCANCODE_PERIOD, "."},
    {SDL_SCANCODE_SLASH, "/"},
    {SDL_SCANCODE_RSHIFT, "RightShift"},
    {SDL_SCANCODE_KP_MULTIPLY, "KeypadStar"},
    {SDL_SCANCODE_LALT, "LeftAlt"},
    {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_CAPSLOCK, "CapsLock"},
    {SDL_SCANCODE_F1, "F1"},
    {SDL_SCANCODE_F2, "F2"},
    {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"},
    {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"},
    {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"},
    {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"},
    {SDL_SCANCODE_KP_7, "Keypad7"},
    {SDL_SCANCODE_KP_8, "Keypad8"},
    {SDL_SCANCODE_KP_9, "Keypad9"},
    {SDL_SCANCODE_KP_MINUS, "KeypadMinus"},
    {SDL_SCANCODE_KP_4, "Keypad4"},
    {SDL_SCANCODE_KP_5, "Keypad5"},
    {SDL_SCANCODE_KP_6, "Keypad6"},
    {SDL_SCANCODE_KP_PLUS, "KeypadPlus"},
    {SDL_SCANCODE_KP_1, "Keypad1"},
    {SDL_SCANCODE_KP_2, "Keypad2"},
    {SDL_SCANCODE_KP_3, "Keypad3"},
    {SDL_SCANCODE_KP_0, "Keypad0"},
    {SDL_SCANCODE_KP_PERIOD, "KeypadPoint"},
    {SDL_SCANCODE_NONUSBACKSLASH, "<"},
    {SDL_SCANCODE_F11, "F11"},
    {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_KP_ENTER, "KeypadEnter"},
    {SDL_SCANCODE_RCTRL, "RightCtrl"},
    {SDL_SCANCODE_KP_DIVIDE, "KeypadSlash"},
    {SDL_SCANCODE_PRINTSCREEN, "PrintScreen"},
    {SDL_SCANCODE_RALT, "RightAlt"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_UP, "Up"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_LEFT, "Left"},
    {SDL_SCANCODE_RIGHT, "Right"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_DOWN, "Down"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_DELETE, "Delete"},
};

}  // namespace

const KeyInfo* keyForHostKey(int hostKey) {
  // 0 is SDL_SCANCODE_UNKNOWN, which no row carries, so it can leave before the search.
  if (hostKey == 0) return nullptr;
  // The first row with the code wins: SDL_SCANCODE_A, which is 4, leads to keyByName("A"). A
  // negative or too large value just matches nothing.
  for (const HostKey& key : kHostKeys)
    if (key.scancode == hostKey) return keyByName(key.name);
  // Reached by codes without a row, such as SDL_SCANCODE_PAUSE or SDL_SCANCODE_LGUI.
  return nullptr;
}

}  // namespace host
