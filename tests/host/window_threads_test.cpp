// The two threads of a windowed run without a window: the machine in realtime pacing publishes a
// picture at each retrace start while a presenter test double, whose present blocks until a
// simulated vblank of 60, 144 or 70 Hz, takes the newest; and keys stamped with the host clock
// reach the keyboard at their own machine time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "host/key_input.h"
#include "host/machine_link.h"
#include "platform/machine.h"
#include "support/run_blimz.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int64_t kRunUs = 4'000'000;

struct DisplayCase {
  const char* name;
  double refreshHz;
};

class PresenterDouble : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(PresenterDouble, ShowsTheNewestPictureAndNeverHoldsTheMachineUp) {
  const testing_support::TempDir dir;
  platform::MachineConfig config;
  config.gameDir = dir.path();
  config.pacing = platform::Pacing::Realtime;
  auto& m = platform::createMachine(config);
  host::PictureExchange pictures;
  host::InputMailbox input;
  host::KeyInput keys;
  std::atomic<uint64_t> published{0};
  host::MachineLink link(pictures, input, keys, dir.path(), [&] { ++published; });
  m.setHostLink(&link);
  m.clock().setHostWaiter(&link);

  std::atomic<bool> ended{false};
  Clock::time_point machineEnd;
  std::thread machineThread([&] {
    m.clock().runUntil(kRunUs);
    machineEnd = Clock::now();
    ended = true;
  });

  // The display: at each simulated vblank, present the newest picture if there is a new one.
  const auto frame = std::chrono::duration<double>(1.0 / GetParam().refreshHz);
  const Clock::time_point start = Clock::now();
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
  const int64_t lagUs = m.clock().machineTimeAt(machineEnd) - kRunUs;
  EXPECT_LE(std::abs(lagUs), kRunUs / 1000) << GetParam().name;
  EXPECT_EQ(published.load(), static_cast<uint64_t>(platform::Vga::refreshAt(kRunUs - 1) + 1));
  // A display slower than 70 Hz shows its own rate of them, a faster one each picture (at
  // 70 Hz the two clocks beat, and a host's sleep wanders, so a few are passed over).
  const double expected = std::min(GetParam().refreshHz, 70.086) * kRunUs / 1e6;
  EXPECT_NEAR(double(shown.size()), expected, expected * 0.1) << GetParam().name;
  platform::destroyMachine();
}

INSTANTIATE_TEST_SUITE_P(Displays, PresenterDouble,
                         ::testing::Values(DisplayCase{"sixtyHz", 60},
                                           DisplayCase{"hundredFortyFourHz", 144},
                                           DisplayCase{"seventyHz", 70.086}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key pressed between two retraces is delivered at the machine time of its host moment, not
// at the next retrace; one whose moment has passed is delivered at once.
TEST(WindowKeys, DeliveredAtTheirOwnMachineTime) {
  const testing_support::TempDir dir;
  platform::MachineConfig config;
  config.gameDir = dir.path();
  config.pacing = platform::Pacing::Realtime;
  auto& m = platform::createMachine(config);
  host::PictureExchange pictures;
  host::InputMailbox input;
  host::KeyInput keys;
  host::MachineLink link(pictures, input, keys, dir.path(), nullptr);
  m.setHostLink(&link);
  m.clock().setHostWaiter(&link);
  std::vector<int64_t> deliveredUs;
  keys.setListener([&](const host::KeyInfo&, bool, char) {
    deliveredUs.push_back(platform::machine().clock().nowUs());
  });
  const host::KeyInfo* space = host::keyForHostKey(SDL_SCANCODE_SPACE);
  ASSERT_NE(space, nullptr);

  // Two keys 3 ms apart in the middle of the refresh after the next, and one from the past.
  const int64_t refreshUs = platform::Vga::refreshStartUs(12);
  const Clock::time_point host12 = Clock::now() + std::chrono::microseconds(refreshUs);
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

}  // namespace
