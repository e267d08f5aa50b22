// The two threads of a windowed run: the machine on a thread of its own, the window on this one.
#pragma once
#include <functional>

#include "host/input/input_mailbox.h"
#include "host/run/runner.h"
#include "host/window/sdl_window.h"
#include "platform/ending.h"

namespace host {

// Runs `onMachineThread` on a thread of its own while this one, which owns SDL, takes events
// and shows pictures until the machine has ended; returns once both have ended, and an
// exception from either side comes out here. `input` is the mailbox the machine's work takes
// its input from: if the window fails, a Quit posted there ends the machine before the join.
// If the display connection is lost meanwhile, the machine is stopped and joined, and then
// `onDisplayLost` runs (on this thread, inside SDL): it must end the process.
void runBesideWindow(SdlWindow& window, InputMailbox& input,
                     const std::function<void()>& onMachineThread,
                     const std::function<void()>& onDisplayLost = {});

// The program run beside the window until the run ends; the machine never waits for the
// display. A display lost mid-run ends the run as host-quit with the cause display-lost:
// `finish` finishes every output and gives the status the process then ends with at once.
platform::RunEnded runWindowed(SdlWindow& window, InputMailbox& input, const RunFinisher& finish);

}  // namespace host
