// SIGINT, SIGTERM and SIGHUP end a run as a quit of the host: the handler notes the signal and
// makes a descriptor readable, and the machine ends the run with host-quit at the moment after
// the platform call that sees it, also from a wait for the host clock (which waits on that
// descriptor too, and ends at once), so every output is finished, a recorded script's `end`
// replays to the same call, and the exit status tells the signal (128 + its number).
#pragma once
#include <atomic>

namespace host {

struct StopSignals {
  // The noted signal, 0 until one arrives (written by the handler on whichever thread the
  // signal lands on, read by the machine thread and the window's final screen).
  const std::atomic<int>* signal = nullptr;
  // Readable from the first signal on (-1 when no descriptor could be made).
  int wakeFd = -1;
};

// Installs the handlers, in place of any a library installed.
StopSignals catchStopSignals();

// The request the host makes itself, in place of a signal's number (the run's status is then
// the host's to give): the display connection was lost.
constexpr int kHostStopRequest = -1;

// Ends the run as a stop signal does, from the host itself; from any thread.
void requestHostStop();

}  // namespace host
