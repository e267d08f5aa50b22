// SIGINT, SIGTERM and SIGHUP end a run as a quit of the host: the handler only notes the
// signal, and the machine ends the run with host-quit at its next platform call or within a
// few milliseconds of a wait for the host clock, so every output is finished and the exit
// status tells the signal (128 + its number).
#pragma once
#include <csignal>

namespace host {

// Installs the handlers, in place of any a library installed; returns the noted signal
// (0 until one arrives).
const volatile std::sig_atomic_t* catchStopSignals();

}  // namespace host
