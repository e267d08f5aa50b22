// A display connection that breaks mid-run: Xlib would end the process at once (status 1), with
// no dump and a WAV header that says 0 bytes. This hook hands that moment to the window instead,
// which ends the run with every output finished. On Wayland, SDL reports a broken connection as
// a quit, which the window tells from a closed window by asking here.
#pragma once
#include <SDL.h>

#include <functional>

namespace host {

// Hooks the fatal I/O error of `window`'s X11 connection, and of any other connection while it
// is hooked (SDL keeps a second one to the same server): `onLost` runs on the main thread,
// inside whichever SDL call met the broken connection, and must touch neither X nor SDL again.
// If it returns, Xlib lets the process go on where XSetIOErrorExitHandler (libX11 1.8) exists,
// and ends it with status 1 where it does not. On Wayland only the connection is noted, for
// displayConnectionBroken. False when the window is on neither.
bool hookLostDisplay(SDL_Window* window, std::function<void()> onLost);

// Whether the hooked Wayland connection has broken (false on X11, whose loss calls `onLost`).
bool displayConnectionBroken();

// Lets go of the hook (the window closes); Xlib's own handling comes back.
void unhookLostDisplay();

}  // namespace host
