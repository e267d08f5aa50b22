// Recordings started and stopped by the hotkeys.
#include "host/outputs/hotkey_recordings.h"

#include "host/outputs/hotkey_captures.h"
#include "host/outputs/messages.h"

namespace host {

// Each hotkey has one slot holding its running recording, and a toggle either finishes and empties
// that slot or fills it with a new recording. The slot is filled only once the file is open and
// attached.
HotkeyRecordings::~HotkeyRecordings() = default;

void HotkeyRecordings::toggle(platform::Machine& m, std::unique_ptr<Recording>& running,
                              Recorded what, const char* stem, const char* extension) {
  if (running) {
    running->finish(m);
    running.reset();
    return;
  }
  const std::string path = nextCaptureFile(dir_, stem, extension);
  if (path.empty()) return;
  auto recording = std::make_unique<Recording>(what, RecordingEnds::FromNow);
  // A failed open leaves the slot empty, so the next press tries afresh.
  if (const std::string why = recording->open(path, m.clock().nowUs()); !why.empty())
    return writeHostMessage(why);
  recording->attach(m);
  running = std::move(recording);
}

bool HotkeyRecordings::finish(platform::Machine& m) {
  bool ok = true;
  for (auto* running : {&audio_, &opl_}) {
    // finish stands before ok, so an earlier failure cannot skip it.
    if (*running) ok = (*running)->finish(m) && ok;
    running->reset();
  }
  return ok;
}

}  // namespace host
