// The player's keyboard layout: synthetic SDL key events whose place (scan code) and key
// symbol disagree, as on a French AZERTY or a German QWERTZ keyboard, or a dead key: the PC
// gets the key's place as its scan code and the layout's character in the BIOS buffer (code
// page 437, or none); --keyboard-layout=us gives a US keyboard's characters. A whole session
// types "AMELIE" on an AZERTY keyboard into the name entry.
#include "host/input/keyboard_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/input/input_script.h"
#include "host/input/script_recorder.h"
#include "platform/machine.h"
#include "support/window_session.h"
#include "tools/tool_run.h"

using testing_support::pushKey;

namespace {

TEST(KeyboardLayoutCharacters, SymbolsBecomeCodePage437BytesOrNone) {
  struct Case {
    const char* key;
    char32_t symbol;
    std::optional<char> plain;
  };
  const std::vector<Case> cases = {
      {"Q", U'a', 'a'},            // AZERTY
      {";", U'm', 'm'},            // AZERTY
      {"Y", U'z', 'z'},            // QWERTZ
      {"A", U'A', 'a'},            // a symbol in capitals is the letter
      {"2", U'é', '\x82'},         // AZERTY 2
      {"-", U'ß', '\xE1'},         // QWERTZ
      {"'", U'ä', '\x84'},         // QWERTZ
      {"E", U'€', '\0'},           // no code page 437 byte: none
      {"[", 0, '\0'},              // a dead key: none
      {"<", U'<', '<'},            // the 102nd key
      {"Up", U'x', std::nullopt},  // the arrows keep theirs
      {"Space", U'x', std::nullopt},
      {"Esc", U'x', std::nullopt},
      {"Enter", U'x', std::nullopt},
      {"Backspace", U'x', std::nullopt},
      {"KeypadStar", U'x', std::nullopt},  // the keypad too
      {"F1", U'x', std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::layoutCharacter(*host::keyByName(c.key), c.symbol), c.plain) << c.key;
  EXPECT_EQ(host::cp437ByteOfUtf8("é"), 0x82);
  EXPECT_EQ(host::cp437ByteOfUtf8("a"), 'a');
  EXPECT_EQ(host::cp437ByteOfUtf8("ab"), std::nullopt);
  EXPECT_EQ(host::cp437ByteOfUtf8("\xC3"), std::nullopt);
  EXPECT_EQ(host::cp437ByteOfUtf8("€"), std::nullopt);
}

// A recorded key of another layout names its place and its character, and reads back so.
TEST(KeyboardLayoutScripts, ARecordedKeyKeepsItsPlaceAndItsCharacter) {
  struct Case {
    const char* key;
    host::Typed typed;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"Q", host::Typed::given('a'), "press Q \"a\""},
      {";", host::Typed::given('m'), "press ; \"m\""},
      {"2", host::Typed::given('\x82'), "press 2 \"é\""},
      {"[", host::Typed::given(0), "press [ none"},
      {"A", host::Typed::given('A'), "press \"A\""},
      {"A", host::Typed{}, "press A"},
  };
  for (const Case& c : cases) {
    const host::KeyInfo* key = host::keyByName(c.key);
    EXPECT_EQ(host::keyEventText(*key, true, c.typed), c.text);
    std::vector<host::ScriptEvent> events;
    ASSERT_EQ(host::parseInputScript(std::string("100 ") + c.text + "\n", events), std::nullopt)
        << c.text;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, key) << c.text;
    EXPECT_EQ(events[0].typed, c.typed.kind == host::Typed::Kind::Own ? host::Typed{} : c.typed)
        << c.text;
  }
  std::vector<host::ScriptEvent> events;
  EXPECT_NE(host::parseInputScript("100 press Q \"ab\"\n", events), std::nullopt);
  EXPECT_NE(host::parseInputScript("100 press q \"a\"\n", events), std::nullopt);
}

struct TypedCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode symbol;
  bool shift;
  std::string onHost, onUs;  // what readTypedKey gives
};

class KeyboardLayoutWindow : public testing_support::WindowKeysTest,
                             public ::testing::WithParamInterface<host::KeyboardLayout> {
 protected:
  void SetUp() override {
    host::HostOptions options;
    options.keyboardLayout = GetParam();
    openWindow(options);
  }
  void press(SDL_Scancode scancode, SDL_Keycode symbol, bool pressed) {
    pushKey(scancode, symbol, pressed);
    step();
  }
};

TEST_P(KeyboardLayoutWindow, TheBiosCharacterIsTheLayoutsAndTheScanCodeThePlace) {
  const std::string zeroAnd = std::string(1, '\0');
  const std::vector<TypedCase> cases = {
      {"azertyA", SDL_SCANCODE_Q, 'a', false, "a", "q"},
      {"azertyShiftA", SDL_SCANCODE_Q, 'a', true, "A", "Q"},
      {"azertyM", SDL_SCANCODE_SEMICOLON, 'm', false, "m", ";"},
      {"qwertzZ", SDL_SCANCODE_Y, 'z', false, "z", "y"},
      {"qwertzY", SDL_SCANCODE_Z, 'y', false, "y", "z"},
      {"azertyE", SDL_SCANCODE_2, 0xE9, false, "\x82", "2"},
      {"shiftOfAMovedKeyIsNone", SDL_SCANCODE_2, 0xE9, true, zeroAnd + "\x03", "@"},
      {"deadKey", SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_LEFTBRACKET),
       false, zeroAnd + "\x1A", "["},
      {"euroIsNone", SDL_SCANCODE_E, 0x20AC, false, zeroAnd + "\x12", "e"},
      {"agreeingKey", SDL_SCANCODE_1, '1', true, "!", "!"},
      {"upWithAnOddSymbol", SDL_SCANCODE_UP, 'x', false, zeroAnd + "H", zeroAnd + "H"},
      {"space", SDL_SCANCODE_SPACE, 'x', false, " ", " "},
      {"enter", SDL_SCANCODE_RETURN, 'x', false, "\r", "\r"},
      {"esc", SDL_SCANCODE_ESCAPE, 'x', false, "\x1B", "\x1B"},
  };
  for (const TypedCase& c : cases) {
    // The scan code is the key's place either way (the keyboard component hears it).
    platform::machine().keyboard().installHandler(
        [this](uint8_t makeCode, bool extended, bool released) {
          codes.push_back({makeCode, extended, released});
        });
    press(c.scancode, c.symbol, true);
    press(c.scancode, c.symbol, false);
    const host::KeyInfo* place = host::keyForHostKey(c.scancode);
    EXPECT_EQ(takeCodes(),
              (std::vector<testing_support::Code>{{place->makeCode, place->extended, false},
                                                  {place->makeCode, place->extended, true}}))
        << c.name;
    // The BIOS buffers the character.
    platform::machine().keyboard().removeHandler();
    if (c.shift) press(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    press(c.scancode, c.symbol, true);
    press(c.scancode, c.symbol, false);
    if (c.shift) press(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    const std::string expected = GetParam() == host::KeyboardLayout::Host ? c.onHost : c.onUs;
    EXPECT_EQ(platform::machine().keyboard().readTypedKey(), expected) << c.name;
    EXPECT_EQ(platform::machine().keyboard().readTypedKey(), "") << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(KeyboardLayoutOf, KeyboardLayoutWindow,
                         ::testing::Values(host::KeyboardLayout::Host, host::KeyboardLayout::Us),
                         [](const auto& info) {
                           return info.param == host::KeyboardLayout::Host ? "host" : "us";
                         });

// Main menu, NAME ENTRY, "AMELIE" typed on an AZERTY keyboard, PLAY GAME: user.cfg holds the
// name; on the US layout the same keys type what a US keyboard has at their places.
TEST(KeyboardLayoutSession, AnAzertyKeyboardTypesAmelieIntoTheNameEntry) {
  struct Key {
    SDL_Scancode place;
    SDL_Keycode symbol;
  };
  // The keys labelled A, M, E, L, I, E on an AZERTY keyboard.
  const std::vector<Key> amelie = {{SDL_SCANCODE_Q, 'a'}, {SDL_SCANCODE_SEMICOLON, 'm'},
                                   {SDL_SCANCODE_E, 'e'}, {SDL_SCANCODE_L, 'l'},
                                   {SDL_SCANCODE_I, 'i'}, {SDL_SCANCODE_E, 'e'}};
  for (const auto& [layout, name] : std::vector<std::pair<host::KeyboardLayout, std::string>>{
           {host::KeyboardLayout::Host, "AMELIE"}, {host::KeyboardLayout::Us, "Q;ELIE"}}) {
    const testing_support::TempDir work;
    const auto game = work.path() / "game", replayGame = work.path() / "replay";
    testing_support::makeDemoSet(game);
    testing_support::makeDemoSet(replayGame);
    host::HostOptions options;
    options.keyboardLayout = layout;
    testing_support::WindowSession session(game, options);
    ASSERT_EQ(session.error(), "");
    session.tap(15500, SDL_SCANCODE_SPACE, ' ');  // ends the intro
    for (int64_t at : {18000, 20000, 22000}) session.tap(at, SDL_SCANCODE_DOWN, SDLK_DOWN);
    session.tap(24000, SDL_SCANCODE_SPACE, ' ');  // NAME ENTRY
    int64_t at = 26000;
    for (const Key& k : amelie) session.tap(at += 200, k.place, k.symbol, 60);
    session.tap(28000, SDL_SCANCODE_RETURN, SDLK_RETURN);
    session.tap(31000, SDL_SCANCODE_SPACE, ' ');  // PLAY GAME
    const nlohmann::json end = session.run();
    ASSERT_EQ(end["ending"]["how"], "launch") << session.recordedScript();
    const std::string userCfg = testing_support::readFile(game / "user.cfg");
    EXPECT_EQ(userCfg.substr(0, userCfg.find('\r')), name) << session.recordedScript();

    // The recording replays headless, without the layout, to the same state and file.
    const std::string recorded = session.recordedScript();
    const testing_support::BlimzRun replay =
        testing_support::runBlimz(replayGame, {"--sb=off"}, recorded);
    EXPECT_TRUE(replay.dump == end) << replay.stderrText << recorded;
    EXPECT_EQ(testing_support::readFile(replayGame / "user.cfg"), userCfg);
  }
}

}  // namespace
