// A sleep on the host clock that descriptors can end early: the stop signals' descriptor turns
// readable with a signal, the window's mailbox with its input, so a sleep of any length still
// ends within microseconds of either, without waking up in between to look.
#pragma once
#include <poll.h>

#include <chrono>
#include <span>

namespace platform {

// Sleeps until `until`, until one of `fds` is readable (its revents say which), or until a
// signal is handled on this thread. Descriptors of -1 are left out.
void sleepUntilReadable(std::span<pollfd> fds, std::chrono::steady_clock::time_point until);

}  // namespace platform
