// Machine time, its events and the two pacings.
#include "platform/machine_clock.h"

#include <algorithm>

#include "platform/ending.h"
#include "platform/host_sleep.h"

namespace platform {
namespace {
constexpr int64_t kPaceEveryUs = 1000;  // how often realtime pacing looks at the host clock
// With no host input to take (no waiter: a headless run) nothing needs the host moment
// between events: the machine may run this far ahead of the host, so that a frame's drawing
// costs no sleep of its own and a refresh wakes the process once, at its retrace.
constexpr int64_t kHeadlessLeadUs = 16000;
constexpr int64_t kMaxLagUs = 250000;  // further behind than this, the host clock is rebased
// A run ended by a signal exits as a shell reports it: 128 + the signal's number.
constexpr int kSignalStatusBase = 128;
// A signal handler may set the request on any thread: it must never take a lock.
static_assert(std::atomic<int>::is_always_lock_free);
const std::atomic<int> kNeverStopped{0};
}  // namespace

MachineClock::MachineClock(Pacing pacing, bool exactTime)
    : pacing_(pacing),
      exactTime_(exactTime),
      hostStart_(std::chrono::steady_clock::now()),
      stopRequest_(&kNeverStopped) {}

void MachineClock::setStopRequest(const std::atomic<int>* request, int wakeFd) {
  stopRequest_ = request ? request : &kNeverStopped;
  stopWakeFd_ = request ? wakeFd : -1;
}

// A stop request becomes an end at the next moment, as a recorded `end` replays it. It is
// taken where a call starts, before the call decides how far a wait or a skip goes (so that
// they stop at the end as they would for a scripted one), and in every wait for the host.
void MachineClock::endOnStopRequest() {
  endAtNextMoment(RunEnded{Ending::HostQuit, kSignalStatusBase + stopRequest_->load(), 0, {}});
}

void MachineClock::endAtNextMoment(const RunEnded& end) {
  hostEnding_ = true;
  scheduleEnd(nowUs_ + 1, end);
}

void MachineClock::scheduleEnd(int64_t atUs, const RunEnded& end) {
  const uint64_t order = order_++;
  if (end_ && end_->atUs <= atUs) return;
  end_ = PendingEnd{atUs, order, end};
  recomputeNextEvent();
}

void MachineClock::spend(int64_t us) {
  takeStopRequest();
  forgetPolls();
  advance(us);
}

void MachineClock::advance(int64_t us) {
  nowUs_ += us;
  // Realtime: the host clock catches up first, so events happen at their host moment.
  if (pacing_ == Pacing::Realtime && (nowUs_ >= nextPaceUs_ || nowUs_ >= nextEventUs_))
    paceToHost();
  if (nowUs_ >= nextEventUs_) deliverDue();
}

void MachineClock::startPoll(uint32_t source, int64_t us) {
  takeStopRequest();
  pendingSource_ = source;
  if (!exactTime_) {
    int64_t skipUs = skippableUs(source, us);
    if (skipUs > 0 && waiter_ && pacing_ == Pacing::Realtime) {
      // Input taken while waiting for the host may put an event before the jump's end.
      awaitHostBefore(nowUs_ + skipUs);
      skipUs = skippableUs(source, us);
    }
    nowUs_ += skipUs;
  }
  advance(us);
}

void MachineClock::finishPoll(uint32_t answer, int64_t stableUntilUs) {
  if (stableUntilUs <= nowUs_) {
    forgetPolls();
    return;
  }
  polls_[pollEnd_] = PollRecord{pendingSource_, answer, nowUs_, stableUntilUs};
  pollEnd_ = (pollEnd_ + 1) % kPollHistory;
  pollCount_ = std::min(pollCount_ + 1, kPollHistory);
}

// A loop is recognised only once it has run two whole rounds with this poll's source at
// their head: a single read, or the first poll after a wait has ended, is never a round.
int64_t MachineClock::skippableUs(uint32_t source, int64_t us) const {
  int round = 0;
  while (round < pollCount_ && recent(round).source != source) ++round;
  ++round;  // polls in one round: recent(round - 1) .. recent(0)
  if (2 * round > pollCount_) return 0;
  const int64_t period = nowUs_ + us - recent(round - 1).atUs;
  if (period <= 0) return 0;
  for (int back = 0; back < round; ++back) {
    const PollRecord& a = recent(back);
    const PollRecord& b = recent(back + round);
    if (a.source != b.source || a.answer != b.answer || a.atUs - b.atUs != period) return 0;
  }
  // Whole rounds only, each before the next event and before any answer of the round changes.
  if (nextEventUs_ == INT64_MAX) return 0;
  int64_t rounds = (nextEventUs_ - 1 - nowUs_) / period;
  for (int back = 0; back < round; ++back) {
    const PollRecord& a = recent(back);
    if (a.stableUntilUs != kUntilNextEvent)
      rounds = std::min(rounds, (a.stableUntilUs - 1 - a.atUs) / period);
  }
  return rounds > 0 ? rounds * period : 0;
}

void MachineClock::spendVideoBytes(int64_t bytes) {
  halfUs_ += bytes;
  const int64_t us = halfUs_ / kVideoBytesPerUs;
  halfUs_ %= kVideoBytesPerUs;
  spend(us);
}

void MachineClock::idleUntilEventOr(int64_t untilUs) {
  takeStopRequest();
  // Input taken while waiting for the host may put an event before the target.
  if (std::min(untilUs, nextEventUs_) > nowUs_) awaitHostBefore(std::min(untilUs, nextEventUs_));
  const int64_t target = std::min(untilUs, nextEventUs_);
  if (target > nowUs_) {
    spend(target - nowUs_);
  } else {
    spend(0);
  }
}

void MachineClock::runUntil(int64_t untilUs) {
  while (nowUs_ < untilUs) idleUntilEventOr(untilUs);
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
  // An event's action may itself make platform calls; those must not deliver again, but
  // an end still takes effect there, so that a stop inside an interrupt handler ends at once.
  if (delivering_) {
    endIfDue();
    return;
  }
  delivering_ = true;
  // What polls saw before an event may no longer hold after it.
  forgetPolls();
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{delivering_};
  while (nextEventUs_ <= nowUs_) {
    // Earliest first; periodic sources before one-shots at the same moment, and one-shots
    // and ends in the order they were scheduled.
    Periodic* due = nullptr;
    for (auto& p : periodic_)
      if (p.nextUs <= nowUs_ && (!due || p.nextUs < due->nextUs)) due = &p;
    const bool shotFirst =
        !oneShots_.empty() &&
        (!end_ || oneShots_.top().atUs < end_->atUs ||
         (oneShots_.top().atUs == end_->atUs && oneShots_.top().order < end_->order));
    const int64_t shotUs = shotFirst ? oneShots_.top().atUs : end_ ? end_->atUs : INT64_MAX;
    if (due && due->nextUs <= shotUs) {
      eventDueUs_ = due->nextUs;
      due->nextUs = due->fire();
    } else if (shotFirst) {
      OneShot event = oneShots_.top();
      oneShots_.pop();
      recomputeNextEvent();
      eventDueUs_ = event.atUs;
      event.action();
    } else {
      endIfDue();
    }
    recomputeNextEvent();
  }
}

void MachineClock::endIfDue() {
  if (!end_ || end_->atUs > nowUs_) return;
  eventDueUs_ = end_->atUs;
  const RunEnded end = end_->end;
  end_.reset();
  hostEnding_ = false;
  recomputeNextEvent();
  throw end;
}

void MachineClock::recomputeNextEvent() {
  int64_t next = oneShots_.empty() ? INT64_MAX : oneShots_.top().atUs;
  if (end_) next = std::min(next, end_->atUs);
  for (const auto& p : periodic_) next = std::min(next, p.nextUs);
  nextEventUs_ = next;
}

// A jump with a host waiter: the host clock is waited for first, so that input arriving in the
// meantime is taken at its own moment instead of at the jump's end.
void MachineClock::awaitHostBefore(int64_t targetUs) {
  if (pacing_ != Pacing::Realtime || !waiter_) return;
  waiter_->takeInput(*this);
  if (nextEventUs_ < targetUs) return;
  sleepOnHost(hostStart_ + std::chrono::microseconds(targetUs));
  waiter_->takeInput(*this);
}

// Sleeps until `until`, or less when the waiter has input; a stop request ends the sleep at
// once instead of sleeping on to the target: its descriptor is one of those the sleep waits on.
void MachineClock::sleepOnHost(std::chrono::steady_clock::time_point until) {
  takeStopRequest();
  while (!hostEnding_ && std::chrono::steady_clock::now() < until) {
    if (waiter_) {
      if (waiter_->sleepUntil(until, stopWakeFd_)) return;
    } else {
      pollfd stop{stopWakeFd_, POLLIN, 0};
      sleepUntilReadable({&stop, 1}, until);
    }
    takeStopRequest();
  }
}

void MachineClock::paceToHost() {
  const int64_t leadUs = waiter_ ? 0 : kHeadlessLeadUs;
  nextPaceUs_ = nowUs_ + kPaceEveryUs + leadUs;
  const auto hostUs = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - hostStart_)
                          .count();
  if (waiter_) waiter_->takeInput(*this);
  if (nowUs_ > hostUs + leadUs) {
    // Input that arrives during the wait ends it: the machine takes the key at once and
    // sleeps the rest at its next pace point.
    sleepOnHost(hostStart_ + std::chrono::microseconds(nowUs_));
    if (waiter_) waiter_->takeInput(*this);
  } else if (hostUs - nowUs_ > kMaxLagUs) {
    // A slow or stopped host: do not race to catch up, take up from here.
    hostStart_ += std::chrono::microseconds(hostUs - nowUs_);
  }
}

}  // namespace platform
