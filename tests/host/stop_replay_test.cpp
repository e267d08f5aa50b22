// A run stopped by the host replays to the same state: the stop request, seen at any platform
// call (several of a frame's drawing share one machine moment), ends the run where the `end`
// that --record-script writes for it ends the replay, picture included.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/input/key_input.h"
#include "host/input/script_recorder.h"
#include "host/outputs/state_dump.h"
#include "host/run/script_schedule.h"
#include "platform/platform.h"
#include "platform/port_bus.h"
#include "platform/video.h"
#include "screens/front_end_game.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

constexpr uint16_t kDacWriteIndexPort = 0x3C8;
constexpr uint16_t kDacDataPort = 0x3C9;
constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr uint8_t kRetraceBit = 0x08;
constexpr int kStopSignal = SIGTERM;
constexpr int kStopStatus = 128 + kStopSignal;
// Far past any case's end: a run that reaches it was never stopped.
constexpr int64_t kGuardEndUs = 60'000'000;

std::atomic<int> stopRequest{0};

// How a run ended and the state it ended in, the ending left out (a stop and a script's end
// differ there by design).
struct EndState {
  platform::RunEnded end;
  nlohmann::json state;
};

class StopReplay : public MachineTest {
 protected:
  void SetUp() override {}

  // A fresh machine that sees `stopRequest`, with a guard end far away, over the game as it
  // was before any run (a run deletes the intro marker).
  void freshMachine() {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove_all(entry.path());
    writeFrontEndGame(dir, "AB Z\r\n");
    stopRequest = 0;
    platform::MachineConfig config;
    config.stopSignal = &stopRequest;
    makeMachine(config);
    platform::machine().clock().scheduleEnd(
        kGuardEndUs, platform::RunEnded{platform::Ending::TimeLimit, 124, 0, {}});
  }

  // Runs `work` until the run ends; the state it ended in.
  static EndState runToItsEnd(const std::function<void()>& work) {
    EndState result;
    try {
      work();
    } catch (const platform::RunEnded& end) {
      result.end = end;
    }
    result.state = nlohmann::json::parse(host::stateDumpJson(result.end));
    result.state.erase("ending");
    return result;
  }

  // The live run, its script recorded as --record-script writes it; the recorded script.
  std::string recordLive(const std::function<void()>& work, EndState& live) {
    freshMachine();
    std::string file = (work_.path() / "recorded.txt").string();
    host::ScriptRecorder recorder;
    EXPECT_EQ(recorder.open(file, ""), "");
    live = runToItsEnd(work);
    host::recordEnding(live.end, recorder);
    EXPECT_TRUE(recorder.finish());
    return file;
  }

  // The recorded script replayed on a fresh machine, as --script does.
  EndState replay(const std::string& file, const std::function<void()>& work) {
    freshMachine();
    std::vector<host::ScriptEvent> script;
    EXPECT_EQ(host::readScript(file, script), std::nullopt);
    host::ScriptRecorder notRecording;
    host::scheduleScript(script, keys_, notRecording);
    return runToItsEnd(work);
  }

  // Live and replay end alike: the stop as host-quit, the replay at its script's end. `work`
  // is the run, told whether it is the live one (where the stop request comes).
  void expectSameEnd(const std::function<void(bool live)>& work) {
    EndState live;
    const std::string file = recordLive([&] { work(true); }, live);
    ASSERT_EQ(live.end.how, platform::Ending::HostQuit)
        << "the stop never came: the run ended as " << platform::endingName(live.end.how);
    EXPECT_EQ(live.end.exitCode, kStopStatus);
    const EndState replayed = replay(file, [&] { work(false); });
    ASSERT_EQ(replayed.end.how, platform::Ending::ScriptEnd);
    EXPECT_EQ(replayed.state["machineTimeUs"], live.state["machineTimeUs"]);
    EXPECT_TRUE(replayed.state["screen"] == live.state["screen"]) << "the picture differs";
    EXPECT_TRUE(replayed.state == live.state) << "another state";
  }

 private:
  TempDir work_;
  host::KeyInput keys_;
};

// The calls of a frame's drawing: the one before which the stop request comes (-1: none),
// and how many were made.
struct FrameCalls {
  int stopAt = -1;
  int made = 0;
  int madeSinceStop() const { return stopAt < 0 ? 0 : made - stopAt; }
};

// A frame as the program draws one: a retrace wait (a loop that idle skipping jumps over), then
// pixels a byte at a time (half a microsecond each, so two calls share each moment) among DAC
// writes and a memory read, then the next retrace wait. An interrupt handler draws without the
// waits (no loop is skipped in one: each poll would be a call of its own).
void drawFrame(FrameCalls& calls, bool waitsForRetrace) {
  const auto next = [&calls] {
    if (calls.made == calls.stopAt) stopRequest = kStopSignal;
    ++calls.made;
  };
  const auto waitRetrace = [&] {
    if (!waitsForRetrace) return;
    do next();
    while (!(readPort(kInputStatusPort) & kRetraceBit));
  };
  waitRetrace();
  for (uint32_t row = 0; row < 3; ++row) {
    next();
    writePort(kDacWriteIndexPort, static_cast<uint8_t>(row));
    for (uint32_t x = 0; x < 9; ++x) {
      next();
      videoMemory().fill(row * 320 + x, static_cast<uint8_t>(row * 16 + x + 1), 1);
    }
    next();
    writePort(kDacDataPort, 63);
    next();
    readMemoryByte(0x46C);
  }
  waitRetrace();
}

// The graphics mode, a frame of warm-up, the frame `calls` counts, then a wait for the end.
void drawFrames(FrameCalls& calls, bool inAnInterrupt) {
  setVideoMode(platform::ScreenMode::Graphics320x200);
  FrameCalls warmUp;
  drawFrame(warmUp, true);
  auto& clock = platform::machine().clock();
  if (inAnInterrupt) {
    // As a key's handler runs: a timed event's action, in which no other event comes.
    clock.schedule(clock.nowUs() + 100, [&calls] { drawFrame(calls, false); });
  } else {
    drawFrame(calls, true);
  }
  clock.runUntil(kGuardEndUs);
}

struct FrameCase {
  const char* name;
  bool inAnInterrupt;
};

class StopInAFrame : public StopReplay, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(StopInAFrame, AtEveryCallOfItsDrawingEndsWhereTheRecordedEndReplays) {
  const bool inAnInterrupt = GetParam().inAnInterrupt;
  FrameCalls counted;
  freshMachine();
  runToItsEnd([&] { drawFrames(counted, inAnInterrupt); });
  ASSERT_GT(counted.made, 30);
  for (int stopAt = 0; stopAt < counted.made; ++stopAt) {
    SCOPED_TRACE("the stop before call " + std::to_string(stopAt));
    FrameCalls live{stopAt}, replayed;
    expectSameEnd([&](bool isLive) { drawFrames(isLive ? live : replayed, inAnInterrupt); });
    // At once: the call that sees the request ends the run, or the next when it took less
    // than a microsecond.
    EXPECT_GE(live.madeSinceStop(), 1);
    EXPECT_LE(live.madeSinceStop(), 2);
    EXPECT_EQ(replayed.made, live.made);
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, StopInAFrame,
                         ::testing::Values(FrameCase{"drawnByTheProgram", false},
                                           FrameCase{"drawnInAnInterrupt", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stop request as a signal may bring it: after the port access of a given count.
class StopAfterPortAccess : public platform::PortBus::Observer {
 public:
  explicit StopAfterPortAccess(int64_t count) : left_(count) {}
  void portAccessed(int64_t, bool, uint16_t, uint8_t) override {
    if (--left_ == 0) stopRequest = kStopSignal;
  }

 private:
  int64_t left_;
};

// The whole program from its start, stopped at port accesses spread over its first screens
// (fades, the scroll text, retrace waits between frames).
TEST_F(StopReplay, TheProgramStoppedAnywhereReplaysToTheSameState) {
  const auto runProgramStoppedAfter = [](int64_t count) {
    return [count](bool live) {
      StopAfterPortAccess stopper(count);
      platform::machine().ports().setObserver(live ? &stopper : nullptr);
      struct Detach {
        ~Detach() { platform::machine().ports().setObserver(nullptr); }
      } detach;
      runProgram();
    };
  };
  // Among them the whole fade of the title and its first scroller frames, where the stop is
  // often seen at a call that shares its moment with the one before.
  for (const int64_t count :
       {1,      2,      3,      1000,   5000,   10'000, 15'000, 18'427, 18'501, 18'612,
        18'723, 18'797, 18'908, 19'019, 19'093, 19'204, 19'315, 19'463, 19'537, 19'648,
        19'759, 19'833, 19'944, 20'055, 20'129, 20'240, 20'351, 21'720, 22'830, 24'717,
        27'381, 30'082, 35'262, 41'108, 47'879, 54'650, 59'867}) {
    SCOPED_TRACE("the stop after port access " + std::to_string(count));
    expectSameEnd(runProgramStoppedAfter(count));
  }
}

}  // namespace
