// The machine a run is built from: its configuration as the host options describe it, the
// time limit, and the program run until it ends.
#pragma once
#include "host/run/host_options.h"
#include "host/run/stop_signals.h"
#include "platform/ending.h"
#include "platform/machine.h"

namespace host {

// The machine as the options describe it, with what follows from the rest of them: pacing,
// command line, environment, time of day, and the chip's sound when someone listens.
platform::MachineConfig machineConfigOf(const HostOptions& options, bool rendersSound,
                                        const StopSignals& stop);

// The run's machine-time limit in seconds: --max-seconds, by default 600 when headless; 0: none.
double maxSecondsOf(const HostOptions& options);

// Ends the run at --max-seconds of machine time (by default after 600 s when headless).
void scheduleTimeLimit(const HostOptions& options);

// Runs the program on the machine created last until the run ends, and says how it ended.
platform::RunEnded runToTheEnd();

}  // namespace host
