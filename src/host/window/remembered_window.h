// SDL's side of window.conf: where and how the window opens from what the last run left and
// the options, and what a closing window leaves for the next run. Main thread only.
#pragma once
#include <SDL.h>

#include <filesystem>

#include "host/run/host_options.h"

namespace host {

// The window's start: its place and size out of full screen (the place may be
// SDL_WINDOWPOS_CENTERED), and whether it opens in full screen.
struct WindowStart {
  SDL_Rect windowed{};
  bool fullscreen = false;
};

// The start the options give, with what `stateFile` remembers where they leave it open (a
// broken file is said in one line and passed over). Empty `stateFile`: the options alone.
WindowStart windowStartOf(const HostOptions& options, const std::filesystem::path& stateFile);

// Writes the window's client size and place into `stateFile`; in full screen the size and place
// of `windowed`, the window it was before. A failure is said in one line and is no error of
// the run.
void rememberWindow(SDL_Window* window, const SDL_Rect& windowed,
                    const std::filesystem::path& stateFile);

}  // namespace host
