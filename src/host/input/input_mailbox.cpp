// The mailbox from the window's thread to the machine thread.
#include "host/input/input_mailbox.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "platform/host_sleep.h"

namespace host {

InputMailbox::InputMailbox() : postedFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

InputMailbox::~InputMailbox() {
  if (postedFd_ >= 0) ::close(postedFd_);
}

void InputMailbox::post(const HostInput& input) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    waiting_.push_back(input);
  }
  const uint64_t one = 1;
  // A full counter already means a wake-up is waiting.
  [[maybe_unused]] const ssize_t written = ::write(postedFd_, &one, sizeof one);
}

void InputMailbox::takeAll(std::vector<HostInput>& out) {
  out.clear();
  const std::lock_guard<std::mutex> hold(lock_);
  out.swap(waiting_);
}

bool InputMailbox::hasInput() {
  const std::lock_guard<std::mutex> hold(lock_);
  return !waiting_.empty();
}

bool InputMailbox::waitUntil(std::chrono::steady_clock::time_point until, int stopFd) {
  if (hasInput()) return true;
  // A post after the look above has already made the descriptor readable.
  pollfd fds[2] = {{postedFd_, POLLIN, 0}, {stopFd, POLLIN, 0}};
  platform::sleepUntilReadable(fds, until);
  if (fds[0].revents & POLLIN) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t taken = ::read(postedFd_, &count, sizeof count);
  }
  return hasInput();
}

}  // namespace host
