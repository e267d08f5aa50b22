// The X11 connection's I/O error handler and, where libX11 has it, its exit handler; the
// Wayland connection's error state.
#include "host/window/lost_display.h"

#include <SDL_syswm.h>

#include <utility>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BLIMZ_HOOK_X11)
#define BLIMZ_LOST_X11 1
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND) && defined(BLIMZ_HOOK_WAYLAND)
#define BLIMZ_LOST_WAYLAND 1
#include <wayland-client.h>
#endif

namespace host {
namespace {

// The hooked connections and what a loss does; the main thread's (Xlib calls the handler on the
// thread that met the error, which is SDL's, the main one).
#if defined(BLIMZ_LOST_X11)
Display* hookedX11 = nullptr;
std::function<void()> lostHandler;
XIOErrorHandler xlibHandler = nullptr;

int onIoError(Display* display) {
  // No window hooked (a message box after it, on a connection of its own): Xlib's handling, as
  // before. With one hooked, any connection breaking means the server has gone: SDL keeps a
  // second one of its own for wake-ups, which may meet the loss first (while the window closes).
  if (!hookedX11) return xlibHandler ? xlibHandler(display) : 0;
  // Once: a call on the dead connection may meet the error again.
  if (lostHandler) std::exchange(lostHandler, nullptr)();
  return 0;
}

#if defined(BLIMZ_HAVE_IO_ERROR_EXIT_HANDLER)
// Returning keeps the process: the connection is marked dead and Xlib's calls on it do nothing.
void keepProcess(Display* /*display*/, void* /*unused*/) {}
#endif

void hookX11(Display* display, std::function<void()> onLost) {
  hookedX11 = display;
  lostHandler = std::move(onLost);
  // After SDL's video start, which may set handlers of its own: this one must be in force.
  const XIOErrorHandler previous = XSetIOErrorHandler(onIoError);
  if (previous != onIoError) xlibHandler = previous;
#if defined(BLIMZ_HAVE_IO_ERROR_EXIT_HANDLER)
  XSetIOErrorExitHandler(display, keepProcess, nullptr);
#endif
}
#endif

#if defined(BLIMZ_LOST_WAYLAND)
wl_display* hookedWayland = nullptr;
#endif

}  // namespace

bool hookLostDisplay(SDL_Window* window, std::function<void()> onLost) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return false;
#if defined(BLIMZ_LOST_X11)
  if (info.subsystem == SDL_SYSWM_X11) {
    hookX11(info.info.x11.display, std::move(onLost));
    return true;
  }
#endif
#if defined(BLIMZ_LOST_WAYLAND)
  if (info.subsystem == SDL_SYSWM_WAYLAND) {
    hookedWayland = info.info.wl.display;
    return true;
  }
#endif
  static_cast<void>(onLost);
  return false;
}

bool displayConnectionBroken() {
#if defined(BLIMZ_LOST_WAYLAND)
  // SDL's dispatch has failed on it (the compositor went away): the error stays set.
  if (hookedWayland) return wl_display_get_error(hookedWayland) != 0;
#endif
  return false;
}

void unhookLostDisplay() {
#if defined(BLIMZ_LOST_X11)
  lostHandler = nullptr;
  hookedX11 = nullptr;
#endif
#if defined(BLIMZ_LOST_WAYLAND)
  hookedWayland = nullptr;
#endif
}

}  // namespace host
