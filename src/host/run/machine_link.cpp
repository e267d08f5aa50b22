// The machine thread's side of the window.
#include "host/run/machine_link.h"

#include <algorithm>
#include <cstddef>

#include "platform/ending.h"

namespace host {
namespace {

// How often a pause looks for a stop request while nothing comes.
constexpr auto kPauseLookEvery = std::chrono::milliseconds(20);

platform::RunEnded windowClosed() { return {platform::Ending::HostQuit, 0, 0, {}}; }

}  // namespace

MachineLink::MachineLink(PictureExchange& pictures, InputMailbox& input, KeyInput& keys,
                         std::filesystem::path captureDir, std::function<void()> pictureReady)
    : pictures_(pictures),
      input_(input),
      keys_(keys),
      captures_(std::move(captureDir)),
      pictureReady_(std::move(pictureReady)) {}

void MachineLink::retraceStarted() {
  auto& m = platform::machine();
  copyPicture(m.vga(), pictures_.back());
  pictures_.back().number = ++published_;
  pictures_.back().publishedAt = std::chrono::steady_clock::now();
  pictures_.publish();
  if (pictureReady_) pictureReady_();
  // Fast pacing has no pace points: the input is taken here.
  takeInput(m.clock());
}

void MachineLink::takeInput(platform::MachineClock& clock) {
  input_.takeAll(taken_);
  for (size_t i = 0; i < taken_.size(); ++i) {
    if (taken_[i].kind == HostInput::Kind::Pause && taken_[i].pressed) {
      std::vector<HostInput> rest(taken_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                  taken_.end());
      holdWhilePaused(clock, rest);
      taken_.resize(i + 1);
      taken_.insert(taken_.end(), rest.begin(), rest.end());
      continue;
    }
    take(taken_[i], clock);
  }
}

// Waits until the pause ends, among the input still to take (`pending`) and what comes after
// it; the window's closing or a stop request ends the pause, and the run ends at the next
// moment as any host end does. Then machine time goes on from where it stood, and `pending`
// holds what is to be taken after the pause.
void MachineLink::holdWhilePaused(platform::MachineClock& clock, std::vector<HostInput>& pending) {
  const auto from = std::chrono::steady_clock::now();
  std::vector<HostInput> after;
  size_t next = 0;
  for (bool paused = true;;) {
    for (; paused && next < pending.size(); ++next) {
      const HostInput& in = pending[next];
      if (in.kind == HostInput::Kind::Quit) {
        clock.endAtNextMoment(windowClosed());
        paused = false;
      } else if (in.kind == HostInput::Kind::Pause) {
        paused = in.pressed;
      } else {
        after.push_back(in);
      }
    }
    if (!paused || clock.hostEnding()) break;
    if (!input_.waitUntil(std::chrono::steady_clock::now() + kPauseLookEvery)) continue;
    input_.takeAll(heldBack_);
    pending.insert(pending.end(), heldBack_.begin(), heldBack_.end());
  }
  after.insert(after.end(), pending.begin() + static_cast<std::ptrdiff_t>(next), pending.end());
  pending = std::move(after);
  clock.holdHostTime(std::chrono::steady_clock::now() - from);
}

void MachineLink::take(const HostInput& in, platform::MachineClock& clock) {
  // In fast pacing machine time has no host moment to match: input is taken as it comes.
  const bool realtime = clock.pacing() == platform::Pacing::Realtime;
  // Never at a moment already reached: a replay would deliver it at an earlier call.
  const int64_t soonestUs = clock.nowUs() + 1;
  const int64_t atUs = realtime ? std::max(soonestUs, clock.machineTimeAt(in.at)) : soonestUs;
  switch (in.kind) {
    case HostInput::Kind::Key:
      clock.schedule(atUs, [this, key = in.key, pressed = in.pressed, typed = in.typed] {
        if (pressed) {
          keys_.press(*key, typed);  // held keys repeat as the typematic keyboard does
        } else {
          keys_.release(*key);
        }
      });
      break;
    case HostInput::Kind::AudioRecording:
      clock.schedule(clock.nowUs(), [this] { captures_.toggleAudio(platform::machine()); });
      break;
    case HostInput::Kind::OplRecording:
      clock.schedule(clock.nowUs(), [this] { captures_.toggleOpl(platform::machine()); });
      break;
    case HostInput::Kind::Pause:  // the end of a pause (its start is takeInput's)
      break;
    case HostInput::Kind::Quit:
      clock.endAtNextMoment(windowClosed());
      break;
  }
}

}  // namespace host
