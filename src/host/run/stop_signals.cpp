// The stop signals' handler and its eventfd.
#include "host/run/stop_signals.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <initializer_list>

namespace host {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
std::atomic<int> stopSignal{0};
// Made once; never read, so it stays readable: every later wait ends at once too.
int stopWakeFd = -1;

void noteStop(int request) {
  const int savedErrno = errno;
  stopSignal.store(request);
  const uint64_t one = 1;
  if (stopWakeFd >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(stopWakeFd, &one, sizeof one);
  }
  errno = savedErrno;
}

}  // namespace

StopSignals catchStopSignals() {
  if (stopWakeFd < 0) stopWakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  struct sigaction action {};
  action.sa_handler = noteStop;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
  return StopSignals{&stopSignal, stopWakeFd};
}

void requestHostStop() { noteStop(kHostStopRequest); }

}  // namespace host
