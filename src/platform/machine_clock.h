// Machine time: a 64-bit count of microseconds since program start, moved only by
// platform calls, with the timed events (BIOS tick, retrace, script input) it passes.
#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

#include "platform/ending.h"

namespace platform {

// What platform calls cost, in machine time.
constexpr int64_t kPortAccessUs = 1;    // an ISA bus access
constexpr int64_t kBiosCallUs = 1;      // a clock read, a typed-key read
constexpr int64_t kMemoryAccessUs = 1;  // readMemoryByte / writeMemoryByte
constexpr int64_t kFileCallUs = 20;     // an open, read, write or close through DOS
// VideoMemory bytes cost 0.5 us each; they are counted in half microseconds.
constexpr int64_t kVideoBytesPerUs = 2;

// Polls a wait loop is recognised by: at most this many in one round of the loop.
constexpr int kPollHistory = 16;

// What a poll reads, so that two polls of the same thing can be told apart from others.
enum class PollKind : uint32_t { Port = 1, Memory = 2, TimeOfDay = 3, TypedKey = 4, KeyTable = 5 };
constexpr uint32_t pollSource(PollKind kind, uint32_t what = 0) {
  return static_cast<uint32_t>(kind) << 24 | (what & 0xFFFFFF);
}
// An answer that stays the same until the next event (and never changes by itself).
constexpr int64_t kUntilNextEvent = INT64_MAX;

enum class Pacing { Realtime, Fast };

class MachineClock;

// How realtime pacing waits for the host: a host whose input arrives between retraces (a window
// on another thread) takes it in at every pace point and may cut a wait short when input comes.
class HostWaiter {
 public:
  virtual ~HostWaiter() = default;
  // At each pace point: the host's pending input becomes timed events of `clock`.
  virtual void takeInput(MachineClock& clock) = 0;
  // Sleeps until `until`, or less when input arrives, `stopFd` turns readable (when it is not
  // -1) or a signal is handled; true when input is waiting.
  virtual bool sleepUntil(std::chrono::steady_clock::time_point until, int stopFd) = 0;
};

class MachineClock {
 public:
  explicit MachineClock(Pacing pacing, bool exactTime = false);

  int64_t nowUs() const { return nowUs_; }
  Pacing pacing() const { return pacing_; }
  // No idle skipping at all: every poll of a wait loop costs its time.
  bool exactTime() const { return exactTime_; }

  // A platform call that costs `us`: time moves on and due events are delivered.
  void spend(int64_t us);
  // A read that a wait loop may repeat (0x3DA, the clock, the key buffer, the pacing byte),
  // in two halves around the read itself. startPoll spends the read's cost; when the polls
  // since the last other call are whole rounds of a loop seen twice over, with the same
  // answers at the same spacing, it first skips every round whose answers cannot differ
  // and that no event falls into, so the run is the same as if the rounds had run.
  void startPoll(uint32_t source, int64_t us);
  // The answer the read gave and the machine time up to which it stays the same (at most
  // the moment of the read: no promise, and no loop is skipped over it).
  void finishPoll(uint32_t answer, int64_t stableUntilUs);
  void spendVideoBytes(int64_t bytes);
  // A wait: moves to `untilUs` or to the next event before it, whichever comes first.
  void idleUntilEventOr(int64_t untilUs);
  // Moves to exactly `untilUs`, delivering every event on the way.
  void runUntil(int64_t untilUs);

  // One-shot event at a machine time; events at the same time run in the order scheduled.
  void schedule(int64_t atUs, std::function<void()> action);
  // Ends the run with `end` at the first platform call at or after `atUs`, in its order among
  // the events of that moment, also inside an event's action (an interrupt handler's stretch),
  // where other events wait: an end runs none of the program's code. The earliest end wins.
  void scheduleEnd(int64_t atUs, const RunEnded& end);
  // The host's end (a stop request, the window's closing): at the moment after every call so
  // far, which a recorded `end` at eventDueUs() names exactly, so that the replay ends at the
  // same call. Once it is set, nothing waits for the host clock any more.
  void endAtNextMoment(const RunEnded& end);
  // The moment the event being delivered (or the last one delivered) was due: what a recorded
  // script writes, since the replay delivers it at the same call and in the same order.
  int64_t eventDueUs() const { return eventDueUs_; }
  // A periodic source: `fire` runs at `firstUs` and returns the time of its next firing.
  void addPeriodic(int64_t firstUs, std::function<int64_t()> fire);

  int64_t nextEventUs() const { return nextEventUs_; }

  void setHostWaiter(HostWaiter* waiter) { waiter_ = waiter; }
  // The host's stop request (a signal's number, 0 while there is none; null: never), and a
  // descriptor that turns readable when it is set (-1: none; a signal handled on the sleeping
  // thread ends its sleep too). The first platform call or wait for the host clock that sees
  // it ends the run at the next moment (endAtNextMoment), with host-quit and status 128 + the
  // number: within that call when it takes a microsecond or more, else at the next one.
  void setStopRequest(const std::atomic<int>* request, int wakeFd = -1);
  bool stopRequested() const { return stopRequest_->load(std::memory_order_relaxed) != 0; }
  // Whether the host is ending the run (a stop request, the window's closing): a host that holds
  // the machine thread in a wait of its own lets go, and the run ends at the next moment.
  bool hostEnding() const { return hostEnding_ || stopRequested(); }
  // The host held the machine for `held` (a pause): realtime pacing takes up from where
  // machine time stopped, as if the time held had not passed.
  void holdHostTime(std::chrono::steady_clock::duration held) {
    hostStart_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(held);
  }
  // The machine time that matches a host moment in realtime pacing (it may lie in the past).
  int64_t machineTimeAt(std::chrono::steady_clock::time_point host) const {
    return std::chrono::duration_cast<std::chrono::microseconds>(host - hostStart_).count();
  }

 private:
  struct OneShot {
    int64_t atUs;
    uint64_t order;
    std::function<void()> action;
    bool operator>(const OneShot& o) const {
      return atUs != o.atUs ? atUs > o.atUs : order > o.order;
    }
  };
  struct Periodic {
    int64_t nextUs;
    std::function<int64_t()> fire;
  };

  struct PollRecord {
    uint32_t source;
    uint32_t answer;
    int64_t atUs;           // machine time after the read
    int64_t stableUntilUs;  // the answer holds at every time before this
  };

  void advance(int64_t us);
  int64_t skippableUs(uint32_t source, int64_t us) const;
  const PollRecord& recent(int back) const {
    return polls_[(pollEnd_ - 1 - back) & (kPollHistory - 1)];
  }
  void forgetPolls() { pollCount_ = 0; }
  void deliverDue();
  void endIfDue();
  void takeStopRequest() {
    if (stopRequested() && !hostEnding_) [[unlikely]]
      endOnStopRequest();
  }
  void recomputeNextEvent();
  void paceToHost();
  void awaitHostBefore(int64_t targetUs);
  void sleepOnHost(std::chrono::steady_clock::time_point until);
  void endOnStopRequest();

  Pacing pacing_;
  int64_t nowUs_ = 0;
  int64_t halfUs_ = 0;
  bool exactTime_;
  // The polls since the last call that was not one, newest at pollEnd_ - 1 (a ring).
  std::array<PollRecord, kPollHistory> polls_{};
  int pollEnd_ = 0;
  int pollCount_ = 0;
  uint32_t pendingSource_ = 0;
  int64_t nextEventUs_ = INT64_MAX;
  uint64_t order_ = 0;
  std::priority_queue<OneShot, std::vector<OneShot>, std::greater<>> oneShots_;
  std::vector<Periodic> periodic_;
  struct PendingEnd {
    int64_t atUs;
    uint64_t order;
    RunEnded end;
  };
  std::optional<PendingEnd> end_;
  int64_t eventDueUs_ = 0;
  // The host has ended the run (at the next moment): no more sleeping for the host clock.
  bool hostEnding_ = false;
  bool delivering_ = false;
  // Realtime pacing: the host moment that matches machine time 0.
  std::chrono::steady_clock::time_point hostStart_;
  int64_t nextPaceUs_ = 0;
  HostWaiter* waiter_ = nullptr;
  // Written by a signal handler on any thread, read here on the machine thread.
  const std::atomic<int>* stopRequest_;
  int stopWakeFd_ = -1;
};

}  // namespace platform
