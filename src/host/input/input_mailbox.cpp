// The mailbox from the window's thread to the machine thread.
#include "host/input/input_mailbox.h"

namespace host {

void InputMailbox::post(const HostInput& input) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    waiting_.push_back(input);
  }
  posted_.notify_one();
}

void InputMailbox::takeAll(std::vector<HostInput>& out) {
  out.clear();
  const std::lock_guard<std::mutex> hold(lock_);
  out.swap(waiting_);
}

bool InputMailbox::waitUntil(std::chrono::steady_clock::time_point until) {
  std::unique_lock<std::mutex> hold(lock_);
  return posted_.wait_until(hold, until, [this] { return !waiting_.empty(); });
}

}  // namespace host
