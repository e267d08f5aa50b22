// The machine thread's side of the window.
#include "host/run/machine_link.h"

#include <algorithm>

#include "platform/ending.h"

namespace host {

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
  for (const HostInput& in : taken_) {
    // In fast pacing machine time has no host moment to match: input is taken as it comes.
    const bool realtime = clock.pacing() == platform::Pacing::Realtime;
    const int64_t atUs =
        realtime ? std::max(clock.nowUs(), clock.machineTimeAt(in.at)) : clock.nowUs();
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
      case HostInput::Kind::Quit:
        clock.schedule(clock.nowUs(), [] {
          throw platform::RunEnded{platform::Ending::HostQuit, 0, 0, {}};
        });
        break;
    }
  }
}

}  // namespace host
