// The stop signals' handler.
#include "host/run/stop_signals.h"

#include <initializer_list>

namespace host {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

void noteSignal(int signal) { stopSignal = signal; }

}  // namespace

const volatile std::sig_atomic_t* catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
  return &stopSignal;
}

}  // namespace host
