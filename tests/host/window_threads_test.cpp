// The two threads of a windowed run without a window: the machine in realtime pacing publishes a
// picture at each retrace start while a presenter test double, whose present blocks until a
// simulated vblank of 60, 144 or 70 Hz, takes the newest; and keys stamped with the host clock
// reach the keyboard at their own machine time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "driver/program_driver.h"
#include "host/input/key_input.h"
#include "host/input/script_recorder.h"
#include "host/outputs/state_dump.h"
#include "host/run/machine_link.h"
#include "host/window/sdl_keys.h"
#include "host/window/sdl_window.h"
#include "host/window/window_run.h"
#include "keyboard/keyboard_module.h"
#include "platform/ending.h"
#include "platform/machine.h"
#include "screens/front_end_game.h"
#include "support/image_files.h"
#include "support/run_blimz.h"

namespace {

using Clock = std::chrono::steady_clock;
// A short run cannot show a drift of 0.1% above a loaded host's wake-up latency: it runs the
// realtime path, and the minute-long runs (ctest label `realtime`) measure the drift.
constexpr int64_t kLeastToleranceUs = 20'000;

int64_t toleranceUs(int64_t runUs) { return std::max(runUs / 1000, kLeastToleranceUs); }

// How many pictures a display double of `refreshHz` shows in `runUs`: its own rate, or every
// picture of a faster one, never more. A host's sleep wanders, so within a tenth of that over
// a minute; a few seconds on a loaded host (a parallel test run on two cores) may sleep through
// many vblanks, so there only half of them must come.
void expectShownCount(size_t shown, double refreshHz, int64_t runUs, const char* name) {
  const double expected = std::min(refreshHz, 70.086) * runUs / 1e6;
  const double fewest = runUs >= 10'000'000 ? expected * 0.9 : expected * 0.5;
  EXPECT_GE(double(shown), fewest) << name;
  EXPECT_LE(double(shown), expected * 1.1) << name;
}

// The host moment that matches machine time 0 (the machine's clock keeps it to the microsecond).
Clock::time_point hostMomentOfZero(const platform::MachineClock& clock) {
  const Clock::time_point now = Clock::now();
  return now - std::chrono::microseconds(clock.machineTimeAt(now));
}

// A fresh machine over `dir` in realtime pacing, as a window runs it.
platform::Machine& realtimeMachine(const testing_support::TempDir& dir) {
  platform::MachineConfig config;
  config.gameDir = dir.path();
  config.pacing = platform::Pacing::Realtime;
  return platform::createMachine(config);
}

struct DisplayCase {
  const char* name;
  double refreshHz;
  int64_t runUs;        // of the machine against the display double
  int64_t windowRunUs;  // of the machine beside the window's own loop
};
void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

class PresenterDouble : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(PresenterDouble, ShowsTheNewestPictureAndNeverHoldsTheMachineUp) {
  const int64_t runUs = GetParam().runUs;
  const testing_support::TempDir dir;
  auto& m = realtimeMachine(dir);
  host::PictureExchange pictures;
  host::InputMailbox input;
  host::KeyInput keys;
  std::atomic<uint64_t> published{0};
  host::MachineLink link(pictures, input, keys, dir.path(), [&] { ++published; });
  link.attachTo(m);
  const Clock::time_point hostZero = hostMomentOfZero(m.clock());

  std::atomic<bool> ended{false};
  Clock::time_point machineEnd;
  std::thread machineThread([&] {
    m.clock().runUntil(runUs);
    machineEnd = Clock::now();
    ended = true;
  });

  // The display: at each simulated vblank, present the newest picture if there is a new one.
  // Its vblanks lie half a retrace after the machine's, so that a display of the machine's own
  // rate does not race it for every picture.
  const auto frame = std::chrono::duration<double>(1.0 / GetParam().refreshHz);
  const Clock::time_point start =
      hostZero + std::chrono::microseconds(platform::Vga::refreshStartUs(1) / 2);
  std::vector<uint64_t> shown;
  bool olderShown = false, repeatedWhileNewer = false;
  for (int k = 1; !ended; ++k) {
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(frame * k));
    const uint64_t before = published;
    if (pictures.takeNewest()) {
      if (pictures.front().number < before) olderShown = true;
      shown.push_back(pictures.front().number);
    } else if (!shown.empty() && before > shown.back()) {
      repeatedWhileNewer = true;
    }
  }
  machineThread.join();

  EXPECT_FALSE(olderShown);
  EXPECT_FALSE(repeatedWhileNewer);
  for (size_t i = 1; i < shown.size(); ++i) ASSERT_GT(shown[i], shown[i - 1]);
  // Machine time kept with the host clock: its 70.086 Hz retraces were not slowed by the
  // display (the machine ends at its last moment as soon as the host reaches it).
  const int64_t lagUs = m.clock().machineTimeAt(machineEnd) - runUs;
  EXPECT_LE(std::abs(lagUs), toleranceUs(runUs)) << GetParam().name;
  // The same on the host's clock as it was at the start, which a machine that fell far behind
  // would have moved: the minute of 70.086 Hz retraces took a minute of host time, within 0.1%.
  const double hostSeconds = std::chrono::duration<double>(machineEnd - hostZero).count();
  EXPECT_NEAR(hostSeconds, runUs / 1e6, toleranceUs(runUs) / 1e6) << GetParam().name;
  EXPECT_EQ(published.load(), static_cast<uint64_t>(platform::Vga::refreshAt(runUs - 1) + 1));
  // A display slower than 70 Hz shows its own rate of them, a faster one each picture (at
  // 70 Hz a few may be passed over).
  expectShownCount(shown.size(), GetParam().refreshHz, runUs, GetParam().name);
  platform::destroyMachine();
}

// The window's own loop with a presenter whose present blocks until the next vblank of a
// simulated display, and calls `atVblank` as it returns.
class VblankPresenter : public host::Presenter {
 public:
  VblankPresenter(Clock::time_point firstVblank, double refreshHz, std::function<void()> atVblank)
      : first_(firstVblank), frame_(1.0 / refreshHz), atVblank_(std::move(atVblank)) {}
  void present(const host::FrameImage&, const std::vector<uint8_t>&, bool) override {
    const double frames = std::chrono::duration<double>(Clock::now() - first_) / frame_;
    const double next = std::max(0.0, std::ceil(frames));
    std::this_thread::sleep_until(first_ +
                                  std::chrono::duration_cast<Clock::duration>(frame_ * next));
    atVblank_();
  }
  const char* name() const override { return "vblank double"; }

 private:
  Clock::time_point first_;
  std::chrono::duration<double> frame_;
  std::function<void()> atVblank_;
};

TEST_P(PresenterDouble, TheWindowShowsTheNewestPictureAtEachVblank) {
  const int64_t windowRunUs = GetParam().windowRunUs;
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  const testing_support::TempDir dir;
  auto& m = realtimeMachine(dir);
  m.vga().setMode(platform::ScreenMode::Graphics320x200);
  host::PictureExchange pictures;
  host::InputMailbox input;
  host::KeyInput keys;
  host::HostOptions options;
  options.scale = 1;
  host::SdlWindow window(options, input, pictures);
  ASSERT_EQ(window.open(), "");
  std::atomic<uint64_t> published{0};
  host::MachineLink link(pictures, input, keys, dir.path(), [&] {
    ++published;
    window.notifyPicture();
  });
  link.attachTo(m);
  const Clock::time_point hostZero = hostMomentOfZero(m.clock());
  // The program's picture changes in the middle of every refresh: a count in its first pixels.
  int64_t refresh = 0;
  m.clock().addPeriodic(platform::Vga::refreshStartUs(0) + 7000, [&] {
    ++refresh;
    m.vga().videoMemory[0] = static_cast<uint8_t>(refresh);
    m.vga().videoMemory[1] = static_cast<uint8_t>(refresh >> 8);
    return platform::Vga::refreshStartUs(refresh) + 7000;
  });

  // What the newest picture was when the last present returned: the next present must show
  // that one or a newer one.
  uint64_t newestAtVblank = 0, neededNext = 0;
  std::vector<uint64_t> shown;
  bool olderShown = false;
  window.usePresenter(std::make_unique<VblankPresenter>(
      hostZero + std::chrono::microseconds(platform::Vga::refreshStartUs(1) / 2),
      GetParam().refreshHz, [&] { newestAtVblank = published; }));
  window.setPresentListener([&](uint64_t number) {
    if (number < neededNext) olderShown = true;
    shown.push_back(number);
    neededNext = newestAtVblank;
  });

  Clock::time_point machineEnd;
  host::runBesideWindow(window, input, [&] {
    m.clock().runUntil(windowRunUs);
    machineEnd = Clock::now();
  });

  EXPECT_FALSE(olderShown);
  for (size_t i = 1; i < shown.size(); ++i) ASSERT_GT(shown[i], shown[i - 1]);
  // The blocking present never held the machine up.
  const double hostSeconds = std::chrono::duration<double>(machineEnd - hostZero).count();
  EXPECT_NEAR(hostSeconds, windowRunUs / 1e6, toleranceUs(windowRunUs) / 1e6) << GetParam().name;
  // Every vblank with a newer picture shows it: the display's own rate, or every picture.
  expectShownCount(shown.size(), GetParam().refreshHz, windowRunUs, GetParam().name);
  platform::destroyMachine();
}

// A few seconds of each display in the unit suite.
INSTANTIATE_TEST_SUITE_P(Displays, PresenterDouble,
                         ::testing::Values(DisplayCase{"sixtyHz", 60, 3'000'000, 2'000'000},
                                           DisplayCase{"hundredFortyFourHz", 144, 3'000'000,
                                                       2'000'000},
                                           DisplayCase{"seventyHz", 70.086, 3'000'000, 2'000'000}),
                         [](const auto& info) { return std::string(info.param.name); });
// A minute against the double, long enough that a drift of 0.1% (60 ms) shows, and ten seconds
// beside the window: the `realtime` label, which `make test` leaves out.
INSTANTIATE_TEST_SUITE_P(
    RealtimeDisplays, PresenterDouble,
    ::testing::Values(DisplayCase{"sixtyHz", 60, 60'000'000, 10'000'000},
                      DisplayCase{"hundredFortyFourHz", 144, 60'000'000, 10'000'000},
                      DisplayCase{"seventyHz", 70.086, 60'000'000, 10'000'000}),
    [](const auto& info) { return std::string(info.param.name); });

// A key pressed between two retraces is delivered at the machine time of its host moment, not
// at the next retrace; one whose moment has passed is delivered at once.
TEST(WindowKeys, DeliveredAtTheirOwnMachineTime) {
  const testing_support::TempDir dir;
  auto& m = realtimeMachine(dir);
  host::PictureExchange pictures;
  host::InputMailbox input;
  host::KeyInput keys;
  host::MachineLink link(pictures, input, keys, dir.path(), nullptr);
  link.attachTo(m);
  std::vector<int64_t> deliveredUs;
  keys.setListener([&](const host::KeyInfo&, bool, char) {
    deliveredUs.push_back(platform::machine().clock().nowUs());
  });
  const host::KeyInfo* space = host::keyForHostKey(SDL_SCANCODE_SPACE);
  ASSERT_NE(space, nullptr);

  // Two keys 3 ms apart in the middle of the refresh after the next, and one from the past
  // (the machine's host zero lies a little before now: it was taken as the machine was made).
  const int64_t refreshUs = platform::Vga::refreshStartUs(12);
  const Clock::time_point host12 =
      hostMomentOfZero(m.clock()) + std::chrono::microseconds(refreshUs);
  input.post({host::HostInput::Kind::Key, space, true, host12 + std::chrono::microseconds(5000)});
  input.post({host::HostInput::Kind::Key, space, false, host12 + std::chrono::microseconds(8000)});
  m.clock().runUntil(platform::Vga::refreshStartUs(14));
  input.post({host::HostInput::Kind::Key, space, true, Clock::now() - std::chrono::seconds(1)});
  m.clock().runUntil(platform::Vga::refreshStartUs(16));

  ASSERT_EQ(deliveredUs.size(), 3u);
  const int64_t stamped = m.clock().machineTimeAt(host12);
  // The stamps are turned into machine time on the machine thread, a little after they were
  // made, so the pair keeps its own 3 ms apart and lies well inside the refresh.
  EXPECT_EQ(deliveredUs[1] - deliveredUs[0], 3000);
  EXPECT_NEAR(double(deliveredUs[0]), double(stamped + 5000), 1500);
  EXPECT_GT(deliveredUs[0], platform::Vga::refreshStartUs(12));
  EXPECT_LT(deliveredUs[1], platform::Vga::refreshStartUs(13));
  EXPECT_GE(deliveredUs[2], platform::Vga::refreshStartUs(14));
  EXPECT_LT(deliveredUs[2], platform::Vga::refreshStartUs(14) + 2000);
  platform::destroyMachine();
}

// The same as the program and the player's recording see it: with the keyboard component
// installed, a Space held for 3 ms in the middle of a refresh is in the state dump's key table
// from its own machine time to its release (the next retrace start never sees it), and the
// recorded script names those times to the microsecond, so a replay presses it there too.
TEST(WindowKeys, StampedBetweenRetracesReachTheKeyTableAndTheRecordingAtTheirOwnTime) {
  const testing_support::TempDir dir;
  dir.write("data/keyb.prg", testing_support::imageFileBytes(std::string(500, '\0')));
  auto& m = realtimeMachine(dir);
  createSharedTables();
  installKeyboardModule();
  host::PictureExchange pictures;
  host::InputMailbox input;
  host::KeyInput keys;
  host::MachineLink link(pictures, input, keys, dir.path(), nullptr);
  link.attachTo(m);
  host::ScriptRecorder recorder;
  const std::string recorded = (dir.path() / "recorded.txt").string();
  ASSERT_EQ(recorder.open(recorded, ""), "");
  keys.setListener([&](const host::KeyInfo& key, bool pressed, char) {
    recorder.record(m.clock().nowUs(), std::string(pressed ? "press " : "release ") + key.name);
  });

  // Stamped as the window stamps them, for host moments a good while ahead of the machine.
  const Clock::time_point hostZero = hostMomentOfZero(m.clock());
  const int64_t pressUs = platform::Vga::refreshStartUs(30) + 5123, releaseUs = pressUs + 3000;
  const host::KeyInfo* space = host::keyByName("Space");
  ASSERT_NE(space, nullptr);
  input.post(
      {host::HostInput::Kind::Key, space, true, hostZero + std::chrono::microseconds(pressUs)});
  input.post(
      {host::HostInput::Kind::Key, space, false, hostZero + std::chrono::microseconds(releaseUs)});
  struct Moment {
    int64_t atUs;
    int held;
  };
  const std::vector<Moment> moments = {{pressUs - 1, 0},
                                       {pressUs + 1, 1},
                                       {releaseUs - 1, 1},
                                       {releaseUs + 1, 0},
                                       {platform::Vga::refreshStartUs(31) + 1, 0}};
  for (size_t i = 0; i < moments.size(); ++i) {
    m.clock().schedule(moments[i].atUs, [&dir, i] {
      host::writeStateDump((dir.path() / ("at" + std::to_string(i) + ".json")).string(),
                           platform::RunEnded{platform::Ending::Running, 0, 0, {}});
    });
  }
  m.clock().runUntil(platform::Vga::refreshStartUs(32));
  ASSERT_TRUE(recorder.finish());

  for (size_t i = 0; i < moments.size(); ++i) {
    const nlohmann::json dump =
        testing_support::readDump((dir.path() / ("at" + std::to_string(i) + ".json")).string());
    EXPECT_EQ(dump["keyTable"][space->makeCode], moments[i].held) << "at " << moments[i].atUs;
  }
  const std::string text = testing_support::readFile(recorded);
  EXPECT_NE(text.find("\n" + host::ScriptRecorder::timeText(pressUs) + " press Space\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n" + host::ScriptRecorder::timeText(releaseUs) + " release Space\n"),
            std::string::npos)
      << text;
  platform::destroyMachine();
}

}  // namespace
