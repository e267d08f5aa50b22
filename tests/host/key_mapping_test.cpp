// Host keys and pad buttons mapped onto PC keys: the entries and their errors, a mapped key
// in the window (and the hotkeys, which no mapping takes away), --print-config showing the
// mapping in force, and "map-key = W:Up" moving the main menu's cursor with W.
#include "host/input/key_mapping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ending.h"
#include "platform/machine.h"
#include "support/run_blimz.h"
#include "support/window_session.h"
#include "tools/tool_run.h"

using testing_support::Code;
using testing_support::pushKey;

namespace {

// Checks key and pad mappings at four levels: the entry parser alone, a window fed synthetic SDL
// events, the printed configuration, and a whole menu session. The parser tests fill a
// host::KeyMapping entry by entry and ask it which PC key comes out. The window and session tests
// put such a mapping into HostOptions before opening, then look at the scan codes, menu state or
// recorded script that result. The configuration test feeds printed mapping lines to a second run,
// so printing and parsing must agree.
TEST(KeyMappingEntries, MapKeysAndButtonsByTheirNamesOrSayWhyNot) {
  struct Case {
    bool pad;
    const char* entry;
    const char* from;  // the key or control mapped
    const char* to;    // its PC key, "none" for disabled
    // Part of the expected message; an empty string means the entry must be accepted.
    const char* error;
  };
  const std::vector<Case> cases = {
      {false, "W:Up", "W", "Up", ""},
      {false, "w:Up", "W", "Up", ""},
      {false, "CapsLock:none", "CapsLock", "none", ""},
      {false, "Keypad5:Space", "Keypad5", "Space", ""},
      {false, ";:Esc", ";", "Esc", ""},
      {false, ":::", ";", ";", ""},  // the colon is the key of ;
      {false, "W", "", "", "expected HOSTKEY:PCKEY"},
      {false, "W:", "", "", "expected HOSTKEY:PCKEY"},
      {false, "Wx:Up", "", "", "unknown host key 'Wx'"},
      {false, "W:Upp", "", "", "unknown PC key 'Upp'"},
      {false, "up:W", "", "", "unknown host key 'up'"},
      {true, "X:F1", "X", "F1", ""},
      {true, "dpadup:W", "DpadUp", "W", ""},
      {true, "A:none", "A", "none", ""},
      {true, "StickLeft:Keypad4", "StickLeft", "Keypad4", ""},
      {true, "Z:F1", "", "", "unknown pad button 'Z'"},
      {true, "X:Nothing", "", "", "unknown PC key 'Nothing'"},
  };
  for (const Case& c : cases) {
    host::KeyMapping mapping;
    // Both functions return nothing on success and the reason as text on failure, so a set value
    // means refusal.
    const auto why =
        c.pad ? host::addPadMapping(c.entry, mapping) : host::addKeyMapping(c.entry, mapping);
    if (*c.error) {
      ASSERT_TRUE(why) << c.entry;
      EXPECT_NE(why->find(c.error), std::string::npos) << *why;
      continue;
    }
    ASSERT_FALSE(why) << c.entry << ": " << *why;
    // A disabled key comes back as a null pointer, which mappedKeyText has to turn into "none", as
    // in the CapsLock row.
    const host::KeyInfo* to = c.pad ? mapping.pcKeyOf(*host::padControlByName(c.from))
                                    : mapping.pcKeyOf(*host::keyByName(c.from));
    EXPECT_EQ(host::mappedKeyText(to), c.to) << c.entry;
    // The name is read from the raw entry but given in the table's spelling: "w:Up" must give W
    // and "dpadup:W" DpadUp. ":::" splits at its second colon, with the key of ; on both sides.
    EXPECT_EQ(c.pad ? host::mappedControlName(c.entry) : host::mappedKeyName(c.entry), c.from);
  }
}

TEST(KeyMappingEntries, ALaterEntryWinsAndNoneUndoesTheKeyEntries) {
  host::KeyMapping mapping;
  ASSERT_FALSE(host::addKeyMapping("W:Up", mapping));
  ASSERT_FALSE(host::addKeyMapping("W:Down", mapping));
  ASSERT_FALSE(host::addKeyMapping("S:none", mapping));
  const host::KeyInfo& w = *host::keyByName("W");
  EXPECT_EQ(mapping.pcKeyOf(w), host::keyByName("Down"));
  EXPECT_EQ(mapping.pcKeyOf(*host::keyByName("S")), nullptr);
  EXPECT_EQ(mapping.pcKeyOf(*host::keyByName("D")), host::keyByName("D"));  // unmapped: itself
  // A bare "none" names no single key: it takes back the key entries made so far, so W, last
  // mapped to Down, is W again.
  ASSERT_FALSE(host::addKeyMapping("none", mapping));
  EXPECT_EQ(mapping.pcKeyOf(w), &w);
  // The pad's defaults until an entry says otherwise.
  EXPECT_EQ(mapping.pcKeyOf(host::PadControl::A), host::keyByName("Space"));
  EXPECT_EQ(mapping.pcKeyOf(host::PadControl::StickUp), host::keyByName("Up"));
  EXPECT_EQ(mapping.pcKeyOf(host::PadControl::X), nullptr);
}

class KeyMappingWindow : public testing_support::WindowKeysTest {
 protected:
  void SetUp() override {
    host::HostOptions options;
    // Enter and F5 are also hotkeys with Alt and Ctrl, so a mapping applied before the hotkeys
    // would show as a stray Space or a lost screenshot.
    for (const char* entry : {"W:Up", "CapsLock:none", "Enter:Space", "F5:none"})
      ASSERT_FALSE(host::addKeyMapping(entry, options.keyMapping));
    openWindow(options);
  }
  void key(SDL_Scancode scancode, bool pressed, Uint16 modifiers = 0) {
    pushKey(scancode, SDL_GetKeyFromScancode(scancode), pressed, modifiers);
    step();
  }
};

TEST_F(KeyMappingWindow, AMappedKeyIsThePcKeyAndAHotkeyStaysAHotkey) {
  key(SDL_SCANCODE_W, true);
  key(SDL_SCANCODE_W, false);
  key(SDL_SCANCODE_CAPSLOCK, true);
  key(SDL_SCANCODE_CAPSLOCK, false);
  key(SDL_SCANCODE_RETURN, true);
  key(SDL_SCANCODE_RETURN, false);
  // A Code is make code, extended, released. W arrives as Up (0x48, extended) and Enter as Space
  // (0x39), each pressed and released; CapsLock leaves no code at all.
  EXPECT_EQ(
      takeCodes(),
      (std::vector<Code>{
          {0x48, true, false}, {0x48, true, true}, {0x39, false, false}, {0x39, false, true}}));
  // Alt+Enter and Ctrl+F5 are taken before the mapping: no code, and the screenshot is taken.
  key(SDL_SCANCODE_LALT, true, KMOD_LALT);
  key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  key(SDL_SCANCODE_RETURN, false, KMOD_LALT);
  key(SDL_SCANCODE_LALT, false);
  link->retraceStarted();  // a picture on show for the screenshot
  key(SDL_SCANCODE_LCTRL, true, KMOD_LCTRL);
  key(SDL_SCANCODE_F5, true, KMOD_LCTRL);
  key(SDL_SCANCODE_F5, false, KMOD_LCTRL);
  key(SDL_SCANCODE_LCTRL, false);
  // Empty also means that nothing was collected for the presses and releases of Alt and Ctrl
  // around the hotkeys.
  EXPECT_EQ(takeCodes(), std::vector<Code>{});
  std::error_code ec;
  EXPECT_FALSE(std::filesystem::is_empty(dir.path() / "captures", ec)) << "no screenshot";
}

TEST(KeyMappingConfig, PrintConfigShowsTheMappingInForce) {
  testing_support::TempDir game;
  const auto file = game.write("keys.conf",
                               "map-key = W:Up\nmap-key = S:Down\nmap-key = W:Keypad8\n"
                               "map-pad = x:F1\nmap-pad = A:none\nkeyboard-layout = us\n");
  const testing_support::BlimzRun run =
      testing_support::runBlimz(game.path(), {"--print-config", "--config", file.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const std::string& text = run.stdoutText;
  // The newline before and the space after pin both ends of a setting, so a longer value with the
  // same start cannot match. B, DpadUp, StickLeft and Start are not in the file: their defaults
  // must be printed too.
  for (const std::string line :
       {"map-key = S:Down", "map-key = W:Keypad8", "map-pad = X:F1", "map-pad = A:none",
        "map-pad = B:Esc", "map-pad = DpadUp:Up", "map-pad = StickLeft:Left",
        "map-pad = Start:Enter", "keyboard-layout = us"})
    EXPECT_NE(text.find("\n" + line + " "), std::string::npos) << line << " in\n" << text;
  EXPECT_EQ(text.find("map-key = W:Up"), std::string::npos) << text;
  EXPECT_NE(text.find("keys.conf:3"), std::string::npos) << text;

  // Its mapping lines read back to the same mapping.
  std::string mappingLines;
  // Copies from each "map-" to the end of its line, newline included, then searches on from that
  // newline. Whatever is printed after the value is copied too, so the config reader has to accept
  // it.
  for (size_t at = 0; (at = text.find("map-", at)) != std::string::npos; at = text.find('\n', at))
    mappingLines += text.substr(at, text.find('\n', at) - at + 1);
  const auto printed = game.write("printed.conf", mappingLines);
  const testing_support::BlimzRun again =
      testing_support::runBlimz(game.path(), {"--print-config", "--config", printed.string()});
  ASSERT_EQ(again.exitStatus, 0) << again.stderrText;
  for (const char* line : {"map-key = S:Down", "map-key = W:Keypad8", "map-pad = A:none"})
    EXPECT_NE(again.stdoutText.find(line), std::string::npos) << again.stdoutText;

  // A bad entry stops the run with its file and line.
  const auto bad = game.write("bad.conf", "scale = 2\nmap-key = W:Upp\n");
  const testing_support::BlimzRun refused =
      testing_support::runBlimz(game.path(), {"--config", bad.string()}, "100 end\n");
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_NE(refused.stderrText.find("bad.conf:2"), std::string::npos) << refused.stderrText;
}

// "map-key = W:Up": in the main menu, Down moves the cursor to GAME OPTIONS and W back up; with
// no mapping W does nothing there.
TEST(KeyMappingSession, WMappedToUpMovesTheMenuCursor) {
  // The unmapped round is the control: it shows that the cursor moves because of the mapping, not
  // because of W itself.
  for (const bool mapped : {true, false}) {
    const testing_support::TempDir work;
    testing_support::makeDemoSet(work.path() / "game");
    host::HostOptions options;
    if (mapped) {
      ASSERT_FALSE(host::addKeyMapping("W:Up", options.keyMapping));
    }
    testing_support::WindowSession session(work.path() / "game", options);
    ASSERT_EQ(session.error(), "");
    session.tap(15500, SDL_SCANCODE_SPACE, ' ');  // ends the intro
    session.tap(18000, SDL_SCANCODE_DOWN, SDLK_DOWN);
    session.dump(19900);
    session.tap(20000, SDL_SCANCODE_W, 'w');
    session.dump(21900);
    // The taps leave the session in the menu, so this callback ends it by throwing the ending once
    // both dumps are taken.
    session.at(22000, [] { throw platform::RunEnded{platform::Ending::ScriptEnd, 0, 0, {}}; });
    session.run();
    EXPECT_EQ(session.dumpAt(19900)["mainMenu"]["selectedItem"], 1);
    EXPECT_EQ(session.dumpAt(21900)["mainMenu"]["selectedItem"], mapped ? 0 : 1)
        << session.recordedScript();
    // The recorder writes the PC key after mapping: W mapped to Up is recorded as a press of Up,
    // and the unmapped round has no such line.
    EXPECT_EQ(session.recordedScript().find(" press Up\n") != std::string::npos, mapped);
  }
}

}  // namespace
