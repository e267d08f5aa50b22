// The X11 connection's I/O error handler and, where libX11 has it, its exit handler.
#include "host/window/lost_display.h"

#include <SDL_syswm.h>

#include <utility>

namespace host {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLIMZ_HOOK_X11)
namespace {

// The hooked connection and what its loss does; main thread only (Xlib calls the handlers on
// the thread that met the error, which is SDL's, the main one).
Display* hookedDisplay = nullptr;
std::function<void()> lostHandler;
XIOErrorHandler xlibHandler = nullptr;

int onIoError(Display* display) {
  // Another connection (a message box opens its own): Xlib's handling, as before.
  if (display != hookedDisplay) return xlibHandler ? xlibHandler(display) : 0;
  // Once: a call on the dead connection may meet the error again.
  if (lostHandler) std::exchange(lostHandler, nullptr)();
  return 0;
}

#if defined(BLIMZ_HAVE_IO_ERROR_EXIT_HANDLER)
// Returning keeps the process: the connection is marked dead and Xlib's calls on it do nothing.
void keepProcess(Display* /*display*/, void* /*unused*/) {}
#endif

}  // namespace

bool hookLostDisplay(SDL_Window* window, std::function<void()> onLost) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  hookedDisplay = info.info.x11.display;
  lostHandler = std::move(onLost);
  // After SDL's video start, which may set handlers of its own: this one must be in force.
  const XIOErrorHandler previous = XSetIOErrorHandler(onIoError);
  if (previous != onIoError) xlibHandler = previous;
#if defined(BLIMZ_HAVE_IO_ERROR_EXIT_HANDLER)
  XSetIOErrorExitHandler(hookedDisplay, keepProcess, nullptr);
#endif
  return true;
}

void unhookLostDisplay() {
  if (!hookedDisplay) return;
  lostHandler = nullptr;
  hookedDisplay = nullptr;
}

#else

bool hookLostDisplay(SDL_Window* /*window*/, std::function<void()> /*onLost*/) { return false; }
void unhookLostDisplay() {}

#endif

}  // namespace host
