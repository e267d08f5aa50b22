// The whole keyboard: the set-1 key table shared by the window and the script's key names,
// the characters the BIOS makes of them, and both arrow clusters and the other keys through
// headless runs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "host/input/input_script.h"
#include "host/input/key_input.h"
#include "host/input/key_table.h"
#include "host/window/sdl_keys.h"
#include "screens/front_end_game.h"
#include "support/machine_fixture.h"
#include "support/run_blimz.h"

using namespace testing_support;

namespace {

// Checks the keyboard from the key table up to the running program. The first tests hold the
// lookups by name, host key and make code against a hand-written list and against one another,
// then try the script parser that finds its keys by name. The KeyCharacters tests press keys
// through host::KeyInput on the fixture's machine and look at the characters that come out. The
// last ones run the whole program headless on a timed script and judge it by its exit status, its
// error text or the state it dumps.
struct NamedKey {
  const char* name;
  int hostKey;
  int makeCode;
  // Scan code set 1 sends these keys with an E0 prefix. Make codes are shared, so only this flag
  // tells Up (0x48, true) from Keypad8 (0x48, false).
  bool extended;
};

// Every key name a script may use, with the host key at its place and the code it sends.
const NamedKey kNamedKeys[] = {
    {"Esc", SDL_SCANCODE_ESCAPE, 0x01, false},
    {"Enter", SDL_SCANCODE_RETURN, 0x1C, false},
    {"Space", SDL_SCANCODE_SPACE, 0x39, false},
    {"Backspace", SDL_SCANCODE_BACKSPACE, 0x0E, false},
    {"Tab", SDL_SCANCODE_TAB, 0x0F, false},
    {"Up", SDL_SCANCODE_UP, 0x48, true},
    {"Down", SDL_SCANCODE_DOWN, 0x50, true},
    {"Left", SDL_SCANCODE_LEFT, 0x4B, true},
    {"Right", SDL_SCANCODE_RIGHT, 0x4D, true},
    {"F1", SDL_SCANCODE_F1, 0x3B, false},
    {"F10", SDL_SCANCODE_F10, 0x44, false},
    {"F11", SDL_SCANCODE_F11, 0x57, false},
    {"F12", SDL_SCANCODE_F12, 0x58, false},
    {"Home", SDL_SCANCODE_HOME, 0x47, true},
    {"End", SDL_SCANCODE_END, 0x4F, true},
    {"PageUp", SDL_SCANCODE_PAGEUP, 0x49, true},
    {"PageDown", SDL_SCANCODE_PAGEDOWN, 0x51, true},
    {"Insert", SDL_SCANCODE_INSERT, 0x52, true},
    {"Delete", SDL_SCANCODE_DELETE, 0x53, true},
    {"LeftShift", SDL_SCANCODE_LSHIFT, 0x2A, false},
    {"RightShift", SDL_SCANCODE_RSHIFT, 0x36, false},
    {"LeftCtrl", SDL_SCANCODE_LCTRL, 0x1D, false},
    {"RightCtrl", SDL_SCANCODE_RCTRL, 0x1D, true},
    {"LeftAlt", SDL_SCANCODE_LALT, 0x38, false},
    {"RightAlt", SDL_SCANCODE_RALT, 0x38, true},
    {"CapsLock", SDL_SCANCODE_CAPSLOCK, 0x3A, false},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR, 0x45, false},
    {"ScrollLock", SDL_SCANCODE_SCROLLLOCK, 0x46, false},
    {"Keypad0", SDL_SCANCODE_KP_0, 0x52, false},
    {"Keypad1", SDL_SCANCODE_KP_1, 0x4F, false},
    {"Keypad2", SDL_SCANCODE_KP_2, 0x50, false},
    {"Keypad3", SDL_SCANCODE_KP_3, 0x51, false},
    {"Keypad4", SDL_SCANCODE_KP_4, 0x4B, false},
    {"Keypad5", SDL_SCANCODE_KP_5, 0x4C, false},
    {"Keypad6", SDL_SCANCODE_KP_6, 0x4D, false},
    {"Keypad7", SDL_SCANCODE_KP_7, 0x47, false},
    {"Keypad8", SDL_SCANCODE_KP_8, 0x48, false},
    {"Keypad9", SDL_SCANCODE_KP_9, 0x49, false},
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER, 0x1C, true},
    {"KeypadPlus", SDL_SCANCODE_KP_PLUS, 0x4E, false},
    {"KeypadMinus", SDL_SCANCODE_KP_MINUS, 0x4A, false},
    {"KeypadStar", SDL_SCANCODE_KP_MULTIPLY, 0x37, false},
    {"KeypadSlash", SDL_SCANCODE_KP_DIVIDE, 0x35, true},
    {"KeypadPoint", SDL_SCANCODE_KP_PERIOD, 0x53, false},
    {"A", SDL_SCANCODE_A, 0x1E, false},
    {"Q", SDL_SCANCODE_Q, 0x10, false},
    {"Z", SDL_SCANCODE_Z, 0x2C, false},
    {"M", SDL_SCANCODE_M, 0x32, false},
    {"1", SDL_SCANCODE_1, 0x02, false},
    {"0", SDL_SCANCODE_0, 0x0B, false},
    {"-", SDL_SCANCODE_MINUS, 0x0C, false},
    {"/", SDL_SCANCODE_SLASH, 0x35, false},
};

TEST(KeyTable, NamesTheHostKeyAndTheCodeOfEveryKey) {
  for (const NamedKey& k : kNamedKeys) {
    SCOPED_TRACE(k.name);
    const host::KeyInfo* byName = host::keyByName(k.name);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->makeCode, k.makeCode);
    EXPECT_EQ(byName->extended, k.extended);
    EXPECT_EQ(host::keyForHostKey(k.hostKey), byName);  // the window sends the same code
    // Pointers are compared, not fields: the lookups by name, host key and code must all lead to
    // the same table entry.
    EXPECT_EQ(host::keyForMakeCode(byName->makeCode, byName->extended), byName);
  }
}

TEST(KeyTable, EveryKeyHasOneNameOneCodeAndOneHostKey) {
  std::set<std::string> names;
  std::set<std::pair<int, bool>> codes;
  std::map<const host::KeyInfo*, int> hostKeysOf;
  // Counts how many host keys lead to each table entry. An entry that none reaches is absent here
  // and reads as 0 below, which fails the check for 1.
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
    if (const host::KeyInfo* key = host::keyForHostKey(scancode)) ++hostKeysOf[key];
  for (const host::KeyInfo& key : host::allKeys()) {
    EXPECT_TRUE(names.insert(key.name).second) << key.name;
    EXPECT_TRUE(codes.insert({key.makeCode, key.extended}).second) << key.name;
    EXPECT_EQ(hostKeysOf[&key], 1) << key.name;  // the window reaches every key at one place
    // Set 1 marks a release by adding 0x80 to the make code, so a make code has to stay within 1
    // to 0x7F.
    EXPECT_GE(key.makeCode, 1);
    EXPECT_LT(key.makeCode, 0x80) << key.name;  // a make code, not a break code
  }
  // 101 keys less Pause (which sends no make code of its own), plus the 102nd key.
  EXPECT_EQ(host::allKeys().size(), 101u);
}

TEST(KeyTable, UnknownNamesAndHostKeysAreNone) {
  // Names must match exactly: "up" is not "Up", and F13 and Keypad10 must not fall back to F1 and
  // Keypad1.
  for (const char* name : {"", "F13", "F0", "Keypad10", "up", "Escape", "ab", "Pause"})
    EXPECT_EQ(host::keyByName(name), nullptr) << name;
  EXPECT_EQ(host::keyForHostKey(SDL_SCANCODE_AUDIOPLAY), nullptr);
  EXPECT_EQ(host::keyForHostKey(0), nullptr);
}

TEST(InputScript, AnUnknownKeyNameIsRefusedWithItsLine) {
  std::vector<host::ScriptEvent> events;
  const auto why = host::parseInputScript("100 tap Up\n200 press Escape\n", events);
  ASSERT_TRUE(why.has_value());
  EXPECT_EQ(*why, "line 2: unknown key 'Escape'");
}

TEST(InputScript, TimesMayCarryMicroseconds) {
  std::vector<host::ScriptEvent> events;
  // Times are in milliseconds and stored as microseconds: 1500.25 gives 1500250, and +0.005 adds 5
  // to the event before it, giving 1500255. The plain 7 is absolute and gives 7000; being earlier
  // than the events before it does not make it an error.
  ASSERT_FALSE(host::parseInputScript("1500.25 press Up\n+0.005 release Up\n7 end\n", events));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].atUs, 1500250);
  EXPECT_EQ(events[1].atUs, 1500255);
  EXPECT_EQ(events[2].atUs, 7000);
  // Refused are a fourth decimal, a point without a digit on either side, and a letter in the
  // fraction.
  for (const char* bad : {"1.2345 end\n", "1. end\n", ".5 end\n", "1.x end\n"})
    EXPECT_TRUE(host::parseInputScript(bad, events).has_value()) << bad;
}

TEST(InputScript, QuotedCharactersAndShiftedMarksAreTypedAsTheyStand) {
  struct Case {
    const char* name;
    const char* key;
    // 0 when the name stands for the key alone, with no character of its own given.
    char typed;
  };
  for (const Case& c :
       {Case{"A", "A", 0}, Case{"a", "A", 0}, Case{"\"A\"", "A", 'A'}, Case{"!", "1", '!'},
        Case{"1", "1", 0}, Case{"\"#\"", "3", '#'}, Case{"\" \"", "Space", ' '}}) {
    // Starts at 1 so that a row expecting 0 fails if scriptKey does not write to typed.
    char typed = 1;
    const host::KeyInfo* key = host::scriptKey(c.name, typed);
    ASSERT_NE(key, nullptr) << c.name;
    EXPECT_STREQ(key->name, c.key) << c.name;
    EXPECT_EQ(typed, c.typed) << c.name;
  }
}

// What the BIOS buffers for presses made while modifiers are held.
class KeyCharacters : public MachineTest {
 protected:
  // Holds the modifiers, taps the key, lets the modifiers go, then drains the BIOS buffer. The
  // result joins everything buffered on the way, so a modifier that was buffered itself would show
  // up in it.
  std::string typedBy(const std::vector<std::string>& held, const std::string& key) {
    host::KeyInput keys;
    for (const auto& h : held) keys.press(*host::keyByName(h));
    keys.press(*host::keyByName(key));
    keys.release(*host::keyByName(key));
    for (const auto& h : held) keys.release(*host::keyByName(h));
    std::string typed, next;
    while (!(next = platform::machine().keyboard().readTypedKey()).empty()) typed += next;
    return typed;
  }
};

TEST_F(KeyCharacters, ModifiersChangeWhatAKeyTypesAndAreNotBufferedThemselves) {
  using Held = std::vector<std::string>;
  EXPECT_EQ(typedBy({}, "A"), "a");
  EXPECT_EQ(typedBy({"LeftShift"}, "A"), "A");
  EXPECT_EQ(typedBy({"RightShift"}, "1"), "!");
  // Ctrl with a letter gives the letter's place in the alphabet: C is the third, so 3.
  EXPECT_EQ(typedBy({"LeftCtrl"}, "C"), "\x03");
  // Alt with a letter gives a zero byte and the scan code, here 0x2D for X. The length is spelled
  // out because a plain literal would end at the zero byte and make an empty string.
  EXPECT_EQ(typedBy({"RightAlt"}, "X"), std::string("\0\x2D", 2));
  EXPECT_EQ(typedBy({"LeftShift", "RightShift"}, "/"), "?");
  EXPECT_EQ(typedBy(Held{}, "LeftShift"), "");
  EXPECT_EQ(typedBy(Held{}, "CapsLock"), "");
  // The keypad with NumLock off: its digits are arrows (0 + the plain scan code).
  EXPECT_EQ(typedBy({}, "Keypad8"), std::string("\0\x48", 2));
  EXPECT_EQ(typedBy({}, "Up"), std::string("\0\x48", 2));
  EXPECT_EQ(typedBy({}, "KeypadStar"), "*");
  EXPECT_EQ(typedBy({}, "F12"), std::string("\0\x58", 2));
}

TEST_F(KeyCharacters, CapsLockTogglesOncePerPressAndShiftUndoesIt) {
  host::KeyInput keys;
  const auto& caps = *host::keyByName("CapsLock");
  keys.press(caps);
  keys.press(caps);  // the typematic repeat of a held key
  keys.release(caps);
  // Had the repeat toggled the lock again, it would be off and this would be 'q'.
  EXPECT_EQ(keys.characterOf(*host::keyByName("Q")), 'Q');
  keys.press(*host::keyByName("LeftShift"));
  EXPECT_EQ(keys.characterOf(*host::keyByName("Q")), 'q');
  // Caps Lock changes letters only: with Shift held, 5 still gives the shifted mark.
  EXPECT_EQ(keys.characterOf(*host::keyByName("5")), '%');
}

// A key held in the main menu, with the dumped key table of that moment.
nlohmann::json keyTableWhileHeld(const std::string& key) {
  TempDir game, work;
  writeFrontEndGame(game, "AB Z\r\n");
  const auto held = (work.path() / "held.json").string();
  // The key is pressed at 1500 and not released by the script: the dump at 1700 catches it held,
  // and the final state at 1800 must still show it down.
  const BlimzRun run = runBlimz(game.path(), {"--sb=off"},
                                "1500 press " + key + "\n1700 dump " + held + "\n1800 end\n");
  EXPECT_EQ(run.dump["ending"]["how"], "script-end") << run.stderrText;
  // The table is indexed by make code without the extended flag, so LeftCtrl and RightCtrl both
  // set entry 0x1D.
  EXPECT_EQ(run.dump["keyTable"][host::keyByName(key)->makeCode], 1) << key;
  return readDump(held)["keyTable"];
}

TEST(WholeKeyboard, ModifiersAndFunctionKeysReachTheKeyTable) {
  for (const char* key : {"F11", "F12", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl",
                          "LeftAlt", "RightAlt", "CapsLock", "KeypadEnter", "Delete"}) {
    const auto table = keyTableWhileHeld(key);
    // Goes through all 129 entries, so a key that set a second entry besides its own would fail.
    for (int code = 0; code <= 128; ++code)
      EXPECT_EQ(table[code], code == host::keyByName(key)->makeCode ? 1 : 0) << key << " " << code;
  }
}

// The menu's selection after two Downs and an Up of one arrow cluster.
int selectionAfterArrows(const std::string& down, const std::string& up) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  // The taps are 2000 ms apart. From item 0 the selection goes to 1, to 2 and back to 1; if the Up
  // key did nothing it would end at 2.
  const BlimzRun run =
      runBlimz(game.path(), {"--sb=off"},
               "1500 tap " + down + "\n3500 tap " + down + "\n5500 tap " + up + "\n7500 end\n");
  EXPECT_EQ(run.dump["ending"]["how"], "script-end") << run.stderrText;
  return run.dump["mainMenu"]["selectedItem"];
}

TEST(WholeKeyboard, BothArrowClustersMoveTheMenu) {
  EXPECT_EQ(selectionAfterArrows("Down", "Up"), 1);
  EXPECT_EQ(selectionAfterArrows("Keypad2", "Keypad8"), 1);
  EXPECT_EQ(selectionAfterArrows("Keypad2", "Up"), 1);
}

TEST(WholeKeyboard, AnUnknownKeyNameEndsTheRunWithStatusTwo) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  const BlimzRun run = runBlimz(game.path(), {}, "100 tap Up\n200 tap KeypadUp\n");
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("line 2: unknown key 'KeypadUp'"), std::string::npos)
      << run.stderrText;
}

}  // namespace
