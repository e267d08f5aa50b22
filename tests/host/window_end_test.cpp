// The end of a windowed run: the window's loops see the machine's end without SDL's event
// queue (a wake-up taken before the notice is queued, a notice SDL refuses), and an exception
// on either thread comes out of runBesideWindow with the machine thread joined.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/input/input_mailbox.h"
#include "host/input/key_input.h"
#include "host/run/machine_link.h"
#include "host/window/sdl_window.h"
#include "host/window/window_run.h"
#include "platform/ending.h"
#include "platform/machine.h"
#include "support/run_blimz.h"

namespace {

using Clock = std::chrono::steady_clock;

// A presenter that calls `atFirst` the first time it shows a picture (and throws when asked).
class FirstPresent : public host::Presenter {
 public:
  explicit FirstPresent(std::function<void()> atFirst) : atFirst_(std::move(atFirst)) {}
  void present(const host::FrameImage&, const std::vector<uint8_t>&, bool) override {
    if (atFirst_) std::exchange(atFirst_, nullptr)();
  }
  const char* name() const override { return "first-present double"; }

 private:
  std::function<void()> atFirst_;
};

// The X11 display wait as it meets SDL: its event watch wakes it from inside SDL_PushEvent,
// before the event is in SDL's queue, so a wait can take the wake-up while the event is not
// there yet. Modelled here: whatever SDL has queued when a wait takes a wake-up reaches the
// queue only at the next wait. A wait that nothing would wake (no wake-up, no timeout), or any
// wait once the machine has ended, is the hang: it fails the run instead.
class WakeBeforeQueue : public host::WindowSleep {
 public:
  WakeBeforeQueue() { SDL_AddEventWatch(wakeOnPush, this); }
  ~WakeBeforeQueue() override { SDL_DelEventWatch(wakeOnPush, this); }
  void wake() override { ++wakes_; }
  void wait(int timeoutMs) override {
    if (!late_.empty()) {
      SDL_PeepEvents(late_.data(), static_cast<int>(late_.size()), SDL_ADDEVENT, 0, 0);
      late_.clear();
    }
    if (wakes_ > 0) {
      wakes_ = 0;
      late_.resize(kMostEvents);
      const int taken =
          SDL_PeepEvents(late_.data(), kMostEvents, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
      late_.resize(taken > 0 ? taken : 0);
      return;
    }
    if (timeoutMs < 0 || ended) throw std::runtime_error("the window slept on after the end");
  }
  bool ended = false;

 private:
  static constexpr int kMostEvents = 64;
  static int wakeOnPush(void* self, SDL_Event* event) {
    if (event->type != SDL_POLLSENTINEL) static_cast<WakeBeforeQueue*>(self)->wake();
    return 0;
  }
  int wakes_ = 0;
  std::vector<SDL_Event> late_;
};

// SDL's queue refusing every event of the program's own (a full queue does the same).
int refuseOwnEvents(void*, SDL_Event* event) { return event->type >= SDL_USEREVENT ? 0 : 1; }

struct EndCase {
  const char* name;
  bool x11Wait;  // the X11 loop with the wait above; else SDL's own wait, refusing the notice
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class WindowEnd : public ::testing::TestWithParam<EndCase> {};

// The machine ends right after its first picture; the window returns without sleeping again.
TEST_P(WindowEnd, IsSeenWithoutSdlsQueue) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  host::PictureExchange pictures;
  host::InputMailbox input;
  host::HostOptions options;
  options.scale = 1;
  host::SdlWindow window(options, input, pictures);
  ASSERT_EQ(window.open(), "");
  WakeBeforeQueue* sleep = nullptr;
  if (GetParam().x11Wait) {
    auto owned = std::make_unique<WakeBeforeQueue>();
    sleep = owned.get();
    window.useSleep(std::move(owned));
  } else {
    SDL_SetEventFilter(refuseOwnEvents, nullptr);
  }
  window.usePresenter(std::make_unique<FirstPresent>([&] {
    window.notifyEnded();
    if (sleep) sleep->ended = true;
  }));
  pictures.back().number = 1;
  pictures.back().publishedAt = Clock::now();
  pictures.publish();

  // SDL's own wait cannot be made to fail: a window that missed the end would wait in it for
  // good, so a watchdog ends the test then (it never acts when the window returns).
  std::mutex lock;
  std::condition_variable returned;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> hold(lock);
    if (!returned.wait_for(hold, std::chrono::seconds(20), [&] { return done; })) {
      std::fputs("the window never saw the end of the machine\n", stderr);
      std::_Exit(1);
    }
  });
  EXPECT_NO_THROW(window.showUntilEnded());
  {
    const std::lock_guard<std::mutex> hold(lock);
    done = true;
  }
  returned.notify_one();
  watchdog.join();
  SDL_SetEventFilter(nullptr, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Notices, WindowEnd,
                         ::testing::Values(EndCase{"wakeUpTakenBeforeTheNoticeIsQueued", true},
                                           EndCase{"noticeRefusedBySdl", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  bool inTheWindow;  // else on the machine thread
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class BesideWindow : public ::testing::TestWithParam<FailureCase> {};

// A failure on either side comes out of runBesideWindow, after the other side has ended: a
// failing window asks the machine to quit (its minute of realtime would otherwise be waited
// out) and joins it; a failing machine ends the window.
TEST_P(BesideWindow, AFailureOnEitherSideEndsBothAndComesOut) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  const testing_support::TempDir dir;
  platform::MachineConfig config;
  config.gameDir = dir.path();
  config.pacing = platform::Pacing::Realtime;
  auto& m = platform::createMachine(config);
  host::PictureExchange pictures;
  host::InputMailbox input;
  host::KeyInput keys;
  host::HostOptions options;
  options.scale = 1;
  host::SdlWindow window(options, input, pictures);
  ASSERT_EQ(window.open(), "");
  host::MachineLink link(pictures, input, keys, dir.path(), [&] { window.notifyPicture(); });
  link.attachTo(m);
  const bool inTheWindow = GetParam().inTheWindow;
  window.usePresenter(std::make_unique<FirstPresent>([inTheWindow] {
    if (inTheWindow) throw std::runtime_error("window");
  }));
  platform::Ending machineEnding = platform::Ending::Running;
  const auto start = Clock::now();
  try {
    host::runBesideWindow(window, input, [&] {
      if (!inTheWindow) {
        m.clock().runUntil(platform::Vga::refreshStartUs(3));
        throw std::runtime_error("machine");
      }
      try {
        m.clock().runUntil(60'000'000);
      } catch (const platform::RunEnded& end) {
        machineEnding = end.how;
      }
    });
    ADD_FAILURE() << "no exception came out";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), inTheWindow ? "window" : "machine");
  }
  if (inTheWindow) {
    EXPECT_EQ(machineEnding, platform::Ending::HostQuit);
  }
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
  host::MachineLink::detachFrom(m);
  platform::destroyMachine();
}

INSTANTIATE_TEST_SUITE_P(Sides, BesideWindow,
                         ::testing::Values(FailureCase{"inTheWindow", true},
                                           FailureCase{"onTheMachineThread", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
