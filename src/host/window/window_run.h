// The two threads of a windowed run: the machine on a thread of its own, the window on this one.
#pragma once
#include "host/window/sdl_window.h"
#include "platform/ending.h"

namespace host {

// Runs the program on its own thread while this one, which owns SDL, takes events and shows
// pictures until the machine has ended; the machine never waits for the display. An exception
// from the machine's thread is thrown again here.
platform::RunEnded runWindowed(SdlWindow& window);

}  // namespace host
