// Machine time: a 64-bit count of microseconds since program start, moved only by
// platform calls, with the timed events (BIOS tick, retrace, script input) it passes.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

namespace platform {

// What platform calls cost, in machine time.
constexpr int64_t kPortAccessUs = 1;    // an ISA bus access
constexpr int64_t kBiosCallUs = 1;      // a clock read, a typed-key read
constexpr int64_t kMemoryAccessUs = 1;  // readMemoryByte / writeMemoryByte
constexpr int64_t kFileCallUs = 20;     // an open, read, write or close through DOS
// VideoMemory bytes cost 0.5 us each; they are counted in half microseconds.
constexpr int64_t kVideoBytesPerUs = 2;

// Polls of one wait loop in a row before the clock may jump to the next event. Three, not two:
// a clock read for a start time followed at once by the first test of a time-out loop is two
// polls in a row that still go on to other work (a port read), and must not lose time.
constexpr int kPollsBeforeSkip = 3;

enum class Pacing { Realtime, Fast };

class MachineClock {
 public:
  explicit MachineClock(Pacing pacing);

  int64_t nowUs() const { return nowUs_; }
  const int64_t* nowUsAddress() const { return &nowUs_; }
  Pacing pacing() const { return pacing_; }

  // A platform call that costs `us`: time moves on and due events are delivered.
  void spend(int64_t us);
  // A poll of a wait loop (0x3DA, the clock, the key buffer, the pacing byte). Polls in a row
  // whose answers can only change at the next event jump straight to it.
  void poll(int64_t us);
  void spendVideoBytes(int64_t bytes);
  // A wait: moves to `untilUs` or to the next event before it, whichever comes first.
  void idleUntil(int64_t untilUs);
  // Moves to exactly `untilUs`, delivering every event on the way.
  void waitUntil(int64_t untilUs);

  // One-shot event at a machine time; events at the same time run in the order scheduled.
  void schedule(int64_t atUs, std::function<void()> action);
  // A periodic source: `fire` runs at `firstUs` and returns the time of its next firing.
  void addPeriodic(int64_t firstUs, std::function<int64_t()> fire);

  int64_t nextEventUs() const { return nextEventUs_; }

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

  void deliverDue();
  void recomputeNextEvent();
  void paceToHost();

  Pacing pacing_;
  int64_t nowUs_ = 0;
  int64_t halfUs_ = 0;
  int pollStreak_ = 0;
  int64_t nextEventUs_ = INT64_MAX;
  uint64_t order_ = 0;
  std::priority_queue<OneShot, std::vector<OneShot>, std::greater<>> oneShots_;
  std::vector<Periodic> periodic_;
  bool delivering_ = false;
  // Realtime pacing: the host moment that matches machine time 0.
  std::chrono::steady_clock::time_point hostStart_;
  int64_t nextPaceUs_ = 0;
};

}  // namespace platform
