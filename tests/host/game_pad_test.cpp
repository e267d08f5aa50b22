// Game controllers through SDL's virtual joystick driver and the window on SDL's dummy video
// driver: the default mapping, held buttons as held keys, the stick's dead zone, hysteresis and
// diagonals, pads plugged in and pulled out, two sources of one key, the window in the
// background, and a whole session driven from a pad whose recording replays headless.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/input/key_combiner.h"
#include "host/input/key_mapping.h"
#include "host/input/stick_axis.h"
#include "support/run_blimz.h"
#include "support/virtual_pad.h"
#include "support/window_session.h"
#include "tools/tool_run.h"

using testing_support::VirtualPad;

namespace {

using testing_support::Code;

// A Code holds the make code, the extended flag and the released flag in that order, so a key's
// press and release differ only in the last value. The arrows are extended keys; Space and Enter
// are not.
constexpr Code kUpDown{0x48, true, false}, kUpUp{0x48, true, true};
constexpr Code kDownDown{0x50, true, false}, kDownUp{0x50, true, true};
constexpr Code kRightDown{0x4D, true, false};
constexpr Code kSpaceDown{0x39, false, false}, kSpaceUp{0x39, false, true};
constexpr Code kEnterDown{0x1C, false, false};

// A resting stick, a drifting one, a push, a tremble at the edge and a let-go.
TEST(GamePadStick, DeadZoneAndHysteresisMakeOnePressOfAPush) {
  // One stick reading and the direction the axis must report after it. The direction depends on
  // the readings before it as well as on the value.
  struct Step {
    int16_t value;
    int8_t direction;
  };
  // A push counts from 16384 and lasts until the value falls below 8192, so the same reading can
  // mean two things: 12000 gives 1 after 16384 but 0 after 8191. The last pair goes from 32767 to
  // -32768 in one reading, and the direction must flip without a 0 in between.
  const std::vector<Step> steps = {
      {0, 0},     {3000, 0},  {-7000, 0},   {16000, 0},  // a drift, even a large one
      {16384, 1}, {12000, 1}, {17000, 1},   {9000, 1},   // pushed; trembling stays pushed
      {8191, 0},  {12000, 0}, {-16384, -1}, {-8192, -1},
      {-8191, 0}, {32767, 1}, {-32768, -1},  // straight across
  };
  // One axis takes all the steps in order, because a fresh one for each step would have no held
  // direction to keep.
  host::StickAxis axis;
  for (const Step& s : steps) EXPECT_EQ(axis.take(s.value), s.direction) << "at " << s.value;
}

// A key is down as long as at least one holder has it. Only the first press answers Down, and only
// the last let-go returns the key; a let-go that changes nothing for the program returns null.
TEST(GamePadKeys, TwoSourcesOfOneKeyReleaseItWhenBothLetGo) {
  host::KeyCombiner combiner;
  const host::KeyInfo& space = *host::keyByName("Space");
  const host::KeyInfo& up = *host::keyByName("Up");
  // Handed to each press and checked at the end: none of these presses may put a key in it.
  std::vector<const host::KeyInfo*> released;
  const host::KeyHolder keyboard = host::hostKeyHolder(SDL_SCANCODE_SPACE);
  // The first number is the pad, the one letGoPad takes below. The two holders differ in nothing
  // else, so the same control on two pads counts as two sources.
  const host::KeyHolder padA = host::padHolder(0, 0), otherPadA = host::padHolder(1, 0);
  EXPECT_EQ(combiner.press(padA, space, released), host::KeyCombiner::Press::Down);
  EXPECT_EQ(combiner.press(keyboard, space, released), host::KeyCombiner::Press::AlreadyDown);
  // A second press by the same holder is a Repeat and must not count as another hold; otherwise
  // the keyboard's single let-go would leave Space down for good.
  EXPECT_EQ(combiner.press(keyboard, space, released), host::KeyCombiner::Press::Repeat);
  EXPECT_EQ(combiner.press(otherPadA, space, released), host::KeyCombiner::Press::AlreadyDown);
  EXPECT_EQ(combiner.letGo(padA), nullptr);
  EXPECT_EQ(combiner.letGo(keyboard), nullptr);
  EXPECT_EQ(combiner.letGo(keyboard), nullptr);  // let go already
  EXPECT_EQ(combiner.letGo(otherPadA), &space);
  // One pad pulled out lets go of its own keys only.
  combiner.press(padA, up, released);
  // Now pad 0 holds Up, while pad 1 and the keyboard share Space. Letting go of pad 0 gives back
  // Up; letting go of all pads gives back nothing, since the keyboard still has Space. That the
  // keyboard's let-go then returns Space shows pad 1's hold was really dropped.
  combiner.press(otherPadA, space, released);
  combiner.press(keyboard, space, released);
  EXPECT_EQ(combiner.letGoPad(0), std::vector<const host::KeyInfo*>{&up});
  EXPECT_EQ(combiner.letGoPads(), std::vector<const host::KeyInfo*>{});
  EXPECT_EQ(combiner.letGo(keyboard), &space);
  EXPECT_TRUE(released.empty());
}

class GamePadWindow : public testing_support::WindowKeysTest {};

TEST_F(GamePadWindow, DefaultMappingGivesTheFrontEndsKeys) {
  VirtualPad pad;
  ASSERT_TRUE(pad.attached()) << pad.error();
  // Lets the window take up the new pad before its first button is pressed.
  step();
  struct Case {
    SDL_GameControllerButton button;
    Code down;
  };
  const std::vector<Case> cases = {
      {SDL_CONTROLLER_BUTTON_A, kSpaceDown},
      {SDL_CONTROLLER_BUTTON_B, {0x01, false, false}},
      {SDL_CONTROLLER_BUTTON_START, kEnterDown},
      {SDL_CONTROLLER_BUTTON_BACK, {0x01, false, false}},
      {SDL_CONTROLLER_BUTTON_Y, {0x0E, false, false}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, kUpDown},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kDownDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {0x4B, true, false}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kRightDown},
  };
  // Press and release each get a step of their own, and the codes are taken once per button, so a
  // failure names the button it belongs to.
  for (const Case& c : cases) {
    pad.button(c.button, true);
    step();
    pad.button(c.button, false);
    step();
    Code up = c.down;
    up.released = true;
    EXPECT_EQ(takeCodes(), (std::vector<Code>{c.down, up})) << "button " << int(c.button);
  }
  // X has no key unless one is mapped.
  pad.button(SDL_CONTROLLER_BUTTON_X, true);
  step();
  EXPECT_TRUE(takeCodes().empty());
}

TEST_F(GamePadWindow, HeldDirectionIsOneHeldKey) {
  VirtualPad pad;
  ASSERT_TRUE(pad.attached()) << pad.error();
  step();
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  // A held button must not repeat: twenty more steps still leave one make code and no break code.
  for (int i = 0; i < 20; ++i) step();  // held for many retraces
  EXPECT_EQ(takeCodes(), std::vector<Code>{kDownDown});
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  step();
  EXPECT_EQ(takeCodes(), std::vector<Code>{kDownUp});
}

TEST_F(GamePadWindow, StickHasADeadZoneAndGivesDiagonals) {
  VirtualPad pad;
  ASSERT_TRUE(pad.attached()) << pad.error();
  step();
  for (Sint16 drift : {3000, -6000, 12000, -12000, 0}) {
    // The two axes get opposite signs, so both directions of each are tried. Even 12000 sends
    // nothing: it is above the let-go edge of 8192, but no push has reached 16384 yet.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, drift);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-drift));
    step();
  }
  EXPECT_TRUE(takeCodes().empty()) << "a resting or drifting stick sent keys";
  // Pushed down, trembling near the edge, let go.
  for (Sint16 y : {20000, 12000, 18000, 10000}) {
    // 20000 presses Down; 12000 and 10000 stay above the let-go edge and 18000 finds the key
    // already held, so the four readings make one press.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, y);
    step();
  }
  EXPECT_EQ(takeCodes(), std::vector<Code>{kDownDown});
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 2000);
  step();
  EXPECT_EQ(takeCodes(), std::vector<Code>{kDownUp});
  // Up and right at once; then straight up.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 25000);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -25000);
  step();
  // Both presses come from one step, and their order is not what is tested, so they are sorted by
  // make code: Up (0x48) before Right (0x4D).
  std::vector<Code> diagonal = takeCodes();
  std::sort(diagonal.begin(), diagonal.end(),
            [](const Code& a, const Code& b) { return a.makeCode < b.makeCode; });
  EXPECT_EQ(diagonal, (std::vector<Code>{kUpDown, kRightDown}));
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  step();
  // Only Right is released: each axis keeps its own direction, so centring X leaves Up held.
  EXPECT_EQ(takeCodes(), (std::vector<Code>{{0x4D, true, true}}));
}

TEST_F(GamePadWindow, PulledOutMidPressLeavesNoKeyHeld) {
  auto pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->attached()) << pad->error();
  step();
  pad->button(SDL_CONTROLLER_BUTTON_A, true);
  pad->axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  step();
  // Taking the two presses here leaves only the releases for the check after the unplugging.
  EXPECT_EQ(takeCodes().size(), 2u);
  pad->unplug();
  step();
  // The pad never sent a button-up or a centred stick, so these releases must come from the
  // unplugging itself.
  std::vector<Code> released = takeCodes();
  std::sort(released.begin(), released.end(),
            [](const Code& a, const Code& b) { return a.makeCode < b.makeCode; });
  EXPECT_EQ(released, (std::vector<Code>{kSpaceUp, kUpUp}));
  // Plugged in again during the run, it is taken up again.
  pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->attached()) << pad->error();
  step();
  pad->button(SDL_CONTROLLER_BUTTON_START, true);
  step();
  EXPECT_EQ(takeCodes(), std::vector<Code>{kEnterDown});
}

TEST_F(GamePadWindow, PadAndKeyboardHoldingOneKeyReleaseItWhenBothLetGo) {
  VirtualPad pad;
  ASSERT_TRUE(pad.attached()) << pad.error();
  step();
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  step();
  testing_support::pushKey(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
  step();
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  step();
  // Three steps have passed since the last look, so this one code also shows that the keyboard's
  // press added no second make code.
  EXPECT_EQ(takeCodes(), std::vector<Code>{kSpaceDown}) << "Space went up while a key held it";
  testing_support::pushKey(SDL_SCANCODE_SPACE, SDLK_SPACE, false);
  step();
  EXPECT_EQ(takeCodes(), std::vector<Code>{kSpaceUp});
}

TEST_F(GamePadWindow, ManyPadsAndAnyDrivesTheMenu) {
  VirtualPad first, second;
  ASSERT_TRUE(first.attached() && second.attached()) << first.error();
  step();
  second.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  step();
  first.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  step();
  second.button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  step();
  // The pad that pressed first also lets go first. The key must stay down for the other one, whose
  // own press sent no code.
  EXPECT_EQ(takeCodes(), std::vector<Code>{kUpDown});
  first.button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  step();
  EXPECT_EQ(takeCodes(), std::vector<Code>{kUpUp});
}

TEST_F(GamePadWindow, DrivesNothingWithTheWindowInTheBackground) {
  VirtualPad pad;
  ASSERT_TRUE(pad.attached()) << pad.error();
  step();
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  step();
  testing_support::pushFocus(false);
  step();
  // Losing the focus releases Space although the button is still held; the button's real let-go,
  // further down, must then send no second break code.
  EXPECT_EQ(takeCodes(), (std::vector<Code>{kSpaceDown, kSpaceUp}));
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  pad.button(SDL_CONTROLLER_BUTTON_START, true);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  step();
  EXPECT_TRUE(takeCodes().empty());
  // The controls are let go before the focus comes back, so the Enter below can only come from a
  // new press.
  pad.button(SDL_CONTROLLER_BUTTON_START, false);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  step();
  testing_support::pushFocus(true);
  step();
  pad.button(SDL_CONTROLLER_BUTTON_START, true);
  step();
  EXPECT_EQ(takeCodes(), std::vector<Code>{kEnterDown});
}

TEST_F(GamePadWindow, ButtonsMappedByTheConfiguration) {
  // The fixture's window is already open with the default mapping, so it is closed and opened
  // again with the changed options.
  closeWindow();
  host::HostOptions options;
  // The result tests true only when a mapping is refused, hence ASSERT_FALSE. Button names are
  // taken in capitals or small letters, and "none" takes a button's default key away.
  ASSERT_FALSE(host::addPadMapping("X:F1", options.keyMapping));
  ASSERT_FALSE(host::addPadMapping("a:none", options.keyMapping));
  ASSERT_FALSE(host::addPadMapping("DpadUp:W", options.keyMapping));
  openWindow(options);
  VirtualPad pad;
  ASSERT_TRUE(pad.attached()) << pad.error();
  step();
  for (auto button : {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_A,
                      SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_B}) {
    pad.button(button, true);
    step();
  }
  // Four buttons go down but only three codes come: F1 from X, W in place of Up, and Esc from B,
  // which keeps its default. A is mapped to none. No button is let go, so there are no break
  // codes.
  EXPECT_EQ(takeCodes(),
            (std::vector<Code>{{0x3B, false, false}, {0x11, false, false}, {0x01, false, false}}));
}

// Intro, main menu, game options, back, PLAY GAME, all from a pad in a window; the keys the PC
// saw replay headless to the same state.
TEST(GamePadSession, DrivesIntroMenuOptionsBackAndPlayGameAndReplaysHeadless) {
  const testing_support::TempDir work;
  // Two copies of the demo set, because a launch rewrites user.cfg in its folder and the replay
  // has to start from unchanged files.
  const auto game = work.path() / "game", replayGame = work.path() / "replay";
  testing_support::makeDemoSet(game);
  testing_support::makeDemoSet(replayGame);
  nlohmann::json windowEnd, inOptions, backInMenu;
  std::string recorded;
  {
    testing_support::WindowSession session(game, host::HostOptions{});
    ASSERT_EQ(session.error(), "");
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << pad.error();
    // Only schedules the press, with the release 120 ms later. The pad is captured by reference
    // and so must live until run() has finished; the button is copied because the parameter is
    // gone by then.
    const auto press = [&](int64_t atMs, SDL_GameControllerButton b) {
      session.at(atMs, [&pad, b] { pad.button(b, true); });
      session.at(atMs + 120, [&pad, b] { pad.button(b, false); });
    };
    const auto stick = [&](int64_t atMs, Sint16 y) {
      session.at(atMs, [&pad, y] { pad.axis(SDL_CONTROLLER_AXIS_LEFTY, y); });
      session.at(atMs + 120, [&pad] { pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0); });
    };
    press(15500, SDL_CONTROLLER_BUTTON_A);          // ends the intro
    press(18000, SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // GAME OPTIONS
    press(20000, SDL_CONTROLLER_BUTTON_A);
    // Taken 100 ms before B is pressed, while the options are still on screen; the dump at 27900
    // likewise comes 100 ms before the stick moves up.
    session.dump(22900);
    press(23000, SDL_CONTROLLER_BUTTON_B);  // back to the menu
    stick(26000, 30000);                    // down to GAME OPTIONS again
    session.dump(27900);
    stick(28000, -30000);  // up to PLAY GAME
    press(30000, SDL_CONTROLLER_BUTTON_A);
    windowEnd = session.run();
    inOptions = session.dumpAt(22900);
    backInMenu = session.dumpAt(27900);
    recorded = session.recordedScript();
  }
  // Items count from 0, so 1 is GAME OPTIONS, one below PLAY GAME.
  EXPECT_EQ(inOptions["mainMenu"]["selectedItem"], 1);
  EXPECT_EQ(inOptions["screen"]["mode"], "Graphics320x200");
  EXPECT_EQ(backInMenu["mainMenu"]["selectedItem"], 1) << "the stick did not move the menu";
  // An assertion, since replaying a session that never launched would prove little; the recorded
  // script is printed to show which keys arrived.
  ASSERT_EQ(windowEnd["ending"]["how"], "launch") << recorded;
  EXPECT_EQ(windowEnd["ending"]["launched"], "MAINGAME.EXE");
  for (const char* line : {" press Space\n", " press Down\n", " press Esc\n", " press Up\n"})
    EXPECT_NE(recorded.find(line), std::string::npos) << line << " in\n" << recorded;

  // The replay has no pad: it gets only the key script recorded from the window, so anything the
  // pad did outside those keys would show up as a difference.
  const testing_support::BlimzRun replay =
      testing_support::runBlimz(replayGame, {"--sb=off"}, recorded);
  EXPECT_EQ(replay.dump["ending"]["how"], "launch") << replay.stderrText;
  // Compares the complete end states. The comparison is made inside EXPECT_TRUE, so a mismatch
  // prints this sentence and not two whole dumps.
  EXPECT_TRUE(replay.dump == windowEnd) << "the replay ends in another state";
}

}  // namespace
