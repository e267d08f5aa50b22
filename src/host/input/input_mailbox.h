// What the window's thread hands to the machine thread: key events stamped with the host's
// monotonic clock, the recording hotkeys, the pause (`pressed`: paused from now on) and the
// request to quit. The lock guards only the queue; the machine thread may sleep on the
// mailbox's eventfd until input comes, its pacing wakes it or a stop signal's descriptor turns
// readable.
#pragma once
#include <chrono>
#include <mutex>
#include <vector>

#include "host/input/key_input.h"
#include "host/input/key_table.h"

namespace host {

struct HostInput {
  enum class Kind { Key, AudioRecording, OplRecording, Pause, Quit };
  Kind kind = Kind::Key;
  const KeyInfo* key = nullptr;
  bool pressed = false;
  std::chrono::steady_clock::time_point at{};  // when the host saw it
  Typed typed{};                               // what a key press buffers
};

class InputMailbox {
 public:
  InputMailbox();
  ~InputMailbox();
  InputMailbox(const InputMailbox&) = delete;
  InputMailbox& operator=(const InputMailbox&) = delete;

  // The window's thread (or a guard ending the run): adds one input.
  void post(const HostInput& input);
  // The machine thread: everything posted so far, oldest first, into `out` (emptied first).
  void takeAll(std::vector<HostInput>& out);
  // The machine thread: returns at `until`, or earlier when input is waiting, `stopFd` (if not
  // -1) is readable or a signal was handled; true when input is waiting.
  bool waitUntil(std::chrono::steady_clock::time_point until, int stopFd = -1);

 private:
  bool hasInput();

  std::mutex lock_;
  std::vector<HostInput> waiting_;  // guarded by lock_: posted by the window, taken by the machine
  int postedFd_ = -1;               // an eventfd, written at each post, drained by the wait
};

}  // namespace host
