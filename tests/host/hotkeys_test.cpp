// The window's hotkeys through synthetic SDL events on SDL's dummy video driver, handed to the
// machine's side as in a windowed run: neither a hotkey's key nor its modifier reaches the
// simulated keyboard (no make or break code while a handler is installed, no character in the
// BIOS buffer while none is), each acts once per press, and the capture hotkeys write their files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/input/key_input.h"
#include "host/run/machine_link.h"
#include "host/window/sdl_window.h"
#include "platform/ending.h"
#include "platform/machine.h"
#include "support/run_blimz.h"

namespace {

// Host input comes at the next moment: each host event the tests make takes a microsecond.
constexpr int64_t kHostEventUs = 1;

struct Code {
  uint8_t makeCode;
  bool extended, released;
  bool operator==(const Code&) const = default;
};

class Hotkeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::MachineConfig config;
    config.gameDir = dir.path();
    platform::createMachine(config);
    host::HostOptions options;
    options.captureDir = (dir.path() / "captures").string();
    options.scale = 1;
    window = std::make_unique<host::SdlWindow>(options, input, pictures);
    ASSERT_EQ(window->open(), "");
    link = std::make_unique<host::MachineLink>(pictures, input, keys, options.captureDir, nullptr);
    platform::machine().vga().setMode(platform::ScreenMode::Graphics320x200);
    // A first picture on show, as a retrace start publishes it.
    link->retraceStarted();
    window->pumpEvents();
  }
  void TearDown() override {
    link.reset();
    window.reset();
    platform::destroyMachine();
  }

  void listen() {
    platform::machine().keyboard().installHandler(
        [this](uint8_t makeCode, bool extended, bool released) {
          codes.push_back({makeCode, extended, released});
        });
  }

  // A key event as SDL's event queue hands it over, then a retrace that takes it in.
  void key(SDL_Scancode scancode, bool pressed, Uint16 modifiers, bool repeat = false) {
    SDL_Event event{};
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    window->pumpEvents();
    // The machine thread's next pace point, and the call after it, where the input comes.
    link->takeInput(platform::machine().clock());
    platform::machine().clock().spend(kHostEventUs);
  }

  // Modifier down, key down (with `repeats` host repeats), key up, modifier up.
  void chord(SDL_Scancode modifier, Uint16 modifierBit, SDL_Scancode scancode, int repeats = 0) {
    key(modifier, true, modifierBit);
    key(scancode, true, modifierBit);
    for (int i = 0; i < repeats; ++i) key(scancode, true, modifierBit, true);
    key(scancode, false, modifierBit);
    key(modifier, false, 0);
  }

  std::vector<std::string> captures() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "captures", ec))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::TempDir dir;
  host::PictureExchange pictures;
  host::InputMailbox input;
  host::KeyInput keys;
  std::unique_ptr<host::SdlWindow> window;
  std::unique_ptr<host::MachineLink> link;
  std::vector<Code> codes;
};

TEST_F(Hotkeys, NoMakeOrBreakCodeOfAHotkeyReachesTheHandler) {
  listen();
  chord(SDL_SCANCODE_LALT, KMOD_LALT, SDL_SCANCODE_RETURN, 5);
  chord(SDL_SCANCODE_RALT, KMOD_RALT, SDL_SCANCODE_KP_ENTER);
  chord(SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDL_SCANCODE_F5, 3);
  chord(SDL_SCANCODE_RCTRL, KMOD_RCTRL, SDL_SCANCODE_F6);
  chord(SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDL_SCANCODE_F7);
  chord(SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDL_SCANCODE_F6);
  chord(SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDL_SCANCODE_F7);
  EXPECT_TRUE(codes.empty()) << codes.size() << " codes, the first " << int(codes[0].makeCode);
  // The modifier let go first, then the key: still nothing.
  key(SDL_SCANCODE_LALT, true, KMOD_LALT);
  key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  key(SDL_SCANCODE_LALT, false, 0);
  key(SDL_SCANCODE_RETURN, false, 0);
  EXPECT_TRUE(codes.empty());
}

TEST_F(Hotkeys, AModifierThatStartsNoHotkeyReachesTheProgram) {
  listen();
  // Ctrl+A: the Ctrl held back is passed on before the A.
  chord(SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDL_SCANCODE_A);
  // Alt alone: a tap of its own when it is let go.
  key(SDL_SCANCODE_LALT, true, KMOD_LALT);
  key(SDL_SCANCODE_LALT, false, 0);
  // Enter without Alt is Enter.
  key(SDL_SCANCODE_RETURN, true, 0);
  key(SDL_SCANCODE_RETURN, false, 0);
  const std::vector<Code> expected = {{29, false, false}, {30, false, false}, {30, false, true},
                                      {29, false, true},  {56, false, false}, {56, false, true},
                                      {28, false, false}, {28, false, true}};
  EXPECT_EQ(codes, expected);
}

TEST_F(Hotkeys, NoCharacterOfAHotkeyReachesTheBiosBuffer) {
  chord(SDL_SCANCODE_LALT, KMOD_LALT, SDL_SCANCODE_RETURN, 5);
  chord(SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDL_SCANCODE_F5, 3);
  auto& keyboard = platform::machine().keyboard();
  EXPECT_EQ(keyboard.readTypedKey(), "");
  EXPECT_EQ(keyboard.biosPressCount(), 0u);
  // The same way, an ordinary key does arrive.
  key(SDL_SCANCODE_RETURN, true, 0);
  key(SDL_SCANCODE_RETURN, false, 0);
  EXPECT_EQ(keyboard.readTypedKey(), "\r");
}

TEST_F(Hotkeys, CapturesOncePerPressWithRunningNumbers) {
  chord(SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDL_SCANCODE_F5, 4);  // held: one screenshot
  chord(SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDL_SCANCODE_F5);
  // A recording hears the mix from kMixLatencyFrames before its press (and misses as many at
  // its end); when nobody listened before it, those first frames are silent and left out.
  platform::machine().clock().spend(20000);
  chord(SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDL_SCANCODE_F6);  // recording on
  chord(SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDL_SCANCODE_F7);
  // 100 ms from press to press: the eight host events between them take a microsecond each.
  platform::machine().clock().spend(100000 - 8 * kHostEventUs);
  chord(SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDL_SCANCODE_F6);     // and off
  chord(SDL_SCANCODE_LCTRL, KMOD_LCTRL, SDL_SCANCODE_F6, 2);  // a second recording, still running
  EXPECT_TRUE(link->finishCaptures());
  const std::vector<std::string> expected = {"audio-0001.wav", "audio-0002.wav", "opl-0001.dro",
                                             "screenshot-0001.png", "screenshot-0002.png"};
  EXPECT_EQ(captures(), expected);
  // The first recording holds the 100 ms of machine time between its two presses, less the
  // mixer's delay that nobody heard.
  const std::string wav = testing_support::readFile(dir.path() / "captures" / "audio-0001.wav");
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.size(), 44u + (platform::kMixRateHz / 10 - platform::kMixLatencyFrames) *
                                  platform::kMixChannels * 2);
  const std::string png =
      testing_support::readFile(dir.path() / "captures" / "screenshot-0001.png");
  ASSERT_GE(png.size(), 24u);
  // 320x200 at 5x6: 1600x1200, exactly 4:3.
  const auto be32 = [&](size_t at) {
    return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
           uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 1600u);
  EXPECT_EQ(be32(20), 1200u);
}

}  // namespace

namespace {

TEST(HotkeyNames, EachHotkeyByItsKeyAndModifiers) {
  struct Case {
    SDL_Scancode key;
    Uint16 modifiers;
    host::Hotkey hotkey;
  };
  const Case cases[] = {
      {SDL_SCANCODE_RETURN, KMOD_LALT, host::Hotkey::FullScreen},
      {SDL_SCANCODE_F5, KMOD_LCTRL, host::Hotkey::Screenshot},
      {SDL_SCANCODE_F6, KMOD_RCTRL, host::Hotkey::AudioRecording},
      {SDL_SCANCODE_F7, KMOD_LCTRL, host::Hotkey::OplRecording},
      {SDL_SCANCODE_F8, KMOD_LCTRL, host::Hotkey::Mute},
      {SDL_SCANCODE_F8, 0, host::Hotkey::None},
      {SDL_SCANCODE_PAUSE, 0, host::Hotkey::Pause},
      {SDL_SCANCODE_PAUSE, KMOD_LALT, host::Hotkey::Pause},
      {SDL_SCANCODE_PAUSE, KMOD_LCTRL, host::Hotkey::None},  // Ctrl+Break
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::hotkeyOf(c.key, c.modifiers), c.hotkey) << SDL_GetScancodeName(c.key);
}

}  // namespace

// The pause: the machine thread waits in its next look at the input, with machine time
// standing still, until Pause comes again; a key pressed meanwhile reaches nobody (neither
// its press nor its release), and the title says "paused" while it lasts.
TEST_F(Hotkeys, PauseHoldsMachineTimeAndTheKeysUntilPressedAgain) {
  listen();
  const auto push = [](SDL_Scancode scancode, bool pressed) {
    SDL_Event event{};
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  };
  push(SDL_SCANCODE_PAUSE, true);
  push(SDL_SCANCODE_PAUSE, false);
  window->pumpEvents();
  EXPECT_TRUE(window->paused());
  push(SDL_SCANCODE_SPACE, true);
  push(SDL_SCANCODE_PAUSE, true);
  push(SDL_SCANCODE_PAUSE, false);
  push(SDL_SCANCODE_SPACE, false);
  window->pumpEvents();
  EXPECT_FALSE(window->paused());
  const int64_t before = platform::machine().clock().nowUs();
  link->takeInput(platform::machine().clock());
  EXPECT_EQ(platform::machine().clock().nowUs(), before);
  // The call after the pace point, where input taken there would come.
  platform::machine().clock().spend(1);
  EXPECT_TRUE(codes.empty());
  // After the pause keys go through again.
  key(SDL_SCANCODE_SPACE, true, 0);
  key(SDL_SCANCODE_SPACE, false, 0);
  const std::vector<Code> expected = {{57, false, false}, {57, false, true}};
  EXPECT_EQ(codes, expected);
}

// Closing the window during a pause ends the run as it always does: at the next moment; and a
// pause that comes after the closing never holds the machine that is ending.
TEST_F(Hotkeys, ClosingThePausedWindowEndsTheRun) {
  for (const bool pauseFirst : {true, false}) {
    SCOPED_TRACE(pauseFirst ? "paused, then closed" : "closed, then paused");
    const auto now = std::chrono::steady_clock::now();
    const host::HostInput pause{host::HostInput::Kind::Pause, nullptr, true, now};
    const host::HostInput quit{host::HostInput::Kind::Quit, nullptr, false, now};
    input.post(pauseFirst ? pause : quit);
    input.post(pauseFirst ? quit : pause);
    try {
      link->takeInput(platform::machine().clock());
      platform::machine().clock().spend(1);
      FAIL() << "the paused machine did not end";
    } catch (const platform::RunEnded& end) {
      EXPECT_EQ(end.how, platform::Ending::HostQuit);
    }
  }
}
