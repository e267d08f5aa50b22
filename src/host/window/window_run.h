// The two threads of a windowed run: the machine on a thread of its own, the window on this one.
#pragma once
#include <functional>

#include "host/input/input_mailbox.h"
#include "host/window/sdl_window.h"
#include "platform/ending.h"

namespace host {

// Runs `onMachineThread` on a thread of its own while this one, which owns SDL, takes events
// and shows pictures until the machine has ended; returns once both have ended, and an
// exception from either side comes out here. `input` is the mailbox the machine's work takes
// its input from: if the window fails, a Quit posted there ends the machine before the join.
void runBesideWindow(SdlWindow& window, InputMailbox& input,
                     const std::function<void()>& onMachineThread);

// The program run beside the window until the run ends; the machine never waits for the
// display.
platform::RunEnded runWindowed(SdlWindow& window, InputMailbox& input);

}  // namespace host
