// What the window's thread hands to the machine thread: key events stamped with the host's
// monotonic clock, the recording hotkeys and the request to quit. The lock guards only the
// queue; the machine thread may sleep on it until input comes or its pacing wakes it.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "host/input/key_table.h"

namespace host {

struct HostInput {
  enum class Kind { Key, AudioRecording, OplRecording, Quit };
  Kind kind = Kind::Key;
  const KeyInfo* key = nullptr;
  bool pressed = false;
  std::chrono::steady_clock::time_point at{};  // when the host saw it
};

class InputMailbox {
 public:
  void post(const HostInput& input);
  // Everything posted so far, oldest first, into `out` (emptied first).
  void takeAll(std::vector<HostInput>& out);
  // Returns at `until`, or earlier when input is waiting; true when it is.
  bool waitUntil(std::chrono::steady_clock::time_point until);

 private:
  std::mutex lock_;
  std::condition_variable posted_;
  std::vector<HostInput> waiting_;
};

}  // namespace host
