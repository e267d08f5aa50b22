// Machine time, its events and the two pacings.
#include "platform/machine_clock.h"

#include <thread>

namespace platform {
namespace {
constexpr int64_t kPaceEveryUs = 1000;        // how often realtime pacing looks at the host clock
constexpr int64_t kMaxLagUs = 250000;         // further behind than this, the host clock is rebased
}  // namespace

MachineClock::MachineClock(Pacing pacing) : pacing_(pacing), hostStart_(std::chrono::steady_clock::now()) {}

void MachineClock::spend(int64_t us) {
  pollStreak_ = 0;
  nowUs_ += us;
  // Realtime: the host clock catches up first, so events happen at their host moment.
  if (pacing_ == Pacing::Realtime && (nowUs_ >= nextPaceUs_ || nowUs_ >= nextEventUs_)) paceToHost();
  if (nowUs_ >= nextEventUs_) deliverDue();
}

void MachineClock::poll(int64_t us) {
  const int streak = pollStreak_ + 1;
  if (streak >= kPollsBeforeSkip && nextEventUs_ != INT64_MAX && nextEventUs_ > nowUs_ + us) {
    nowUs_ = nextEventUs_ - us;
  }
  spend(us);
  pollStreak_ = streak;
}

void MachineClock::spendVideoBytes(int64_t bytes) {
  halfUs_ += bytes;
  const int64_t us = halfUs_ / kVideoBytesPerUs;
  halfUs_ %= kVideoBytesPerUs;
  spend(us);
}

void MachineClock::idleUntil(int64_t untilUs) {
  const int64_t target = std::min(untilUs, nextEventUs_);
  if (target > nowUs_) {
    spend(target - nowUs_);
  } else {
    spend(0);
  }
}

void MachineClock::waitUntil(int64_t untilUs) {
  while (nowUs_ < untilUs) idleUntil(untilUs);
}

void MachineClock::schedule(int64_t atUs, std::function<void()> action) {
  oneShots_.push(OneShot{atUs, order_++, std::move(action)});
  recomputeNextEvent();
}

void MachineClock::addPeriodic(int64_t firstUs, std::function<int64_t()> fire) {
  periodic_.push_back(Periodic{firstUs, std::move(fire)});
  recomputeNextEvent();
}

void MachineClock::deliverDue() {
  // An event's action may itself make platform calls; those must not deliver again.
  if (delivering_) return;
  delivering_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{delivering_};
  while (nextEventUs_ <= nowUs_) {
    // Earliest first; periodic sources before one-shots at the same moment.
    Periodic* due = nullptr;
    for (auto& p : periodic_)
      if (p.nextUs <= nowUs_ && (!due || p.nextUs < due->nextUs)) due = &p;
    if (due && (oneShots_.empty() || due->nextUs <= oneShots_.top().atUs)) {
      due->nextUs = due->fire();
    } else {
      OneShot event = oneShots_.top();
      oneShots_.pop();
      recomputeNextEvent();
      event.action();
    }
    recomputeNextEvent();
  }
}

void MachineClock::recomputeNextEvent() {
  int64_t next = oneShots_.empty() ? INT64_MAX : oneShots_.top().atUs;
  for (const auto& p : periodic_) next = std::min(next, p.nextUs);
  nextEventUs_ = next;
}

void MachineClock::paceToHost() {
  nextPaceUs_ = nowUs_ + kPaceEveryUs;
  const auto hostUs = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - hostStart_)
                          .count();
  if (nowUs_ > hostUs) {
    std::this_thread::sleep_for(std::chrono::microseconds(nowUs_ - hostUs));
  } else if (hostUs - nowUs_ > kMaxLagUs) {
    // A slow or stopped host: do not race to catch up, take up from here.
    hostStart_ += std::chrono::microseconds(hostUs - nowUs_);
  }
}

}  // namespace platform
