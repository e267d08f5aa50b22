// ppoll() with a timeout in nanoseconds, so that the pacing keeps its microseconds.
#include "platform/host_sleep.h"

#include <ctime>

namespace platform {

void sleepUntilReadable(std::span<pollfd> fds, std::chrono::steady_clock::time_point until) {
  const auto left = until - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  const timespec timeout{static_cast<time_t>(ns / 1'000'000'000),
                         static_cast<long>(ns % 1'000'000'000)};
  // A signal ends it with EINTR; the caller looks at what it waits for either way.
  ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
}

}  // namespace platform
