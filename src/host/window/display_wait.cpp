// The X11 connection's descriptor and an eventfd, polled together.
#include "host/window/display_wait.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace host {

DisplayWait::~DisplayWait() {
  if (wakeFd_ < 0) return;
  SDL_DelEventWatch(wakeOnPushedEvent, this);
  ::close(wakeFd_);
}

// SDL_PushEvent from another thread would wake only a wait inside SDL.
int DisplayWait::wakeOnPushedEvent(void* self, SDL_Event* event) {
  auto* wait = static_cast<DisplayWait*>(self);
  if (event->type != SDL_POLLSENTINEL && SDL_ThreadID() != wait->waitingThread_) wait->wake();
  return 0;
}

bool DisplayWait::open(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display_ = info.info.x11.display;
  displayFd_ = ConnectionNumber(info.info.x11.display);
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) return false;
  waitingThread_ = SDL_ThreadID();
  SDL_AddEventWatch(wakeOnPushedEvent, this);
  return true;
#else
  (void)window;
  return false;
#endif
}

void DisplayWait::wake() {
  const uint64_t one = 1;
  // A full counter already means a wake-up is waiting.
  [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void DisplayWait::wait(int timeoutMs) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // Events the library has already read off the connection would not make it readable.
  if (QLength(static_cast<Display*>(display_)) > 0) return;
#endif
  pollfd fds[2] = {{displayFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  if (::poll(fds, 2, timeoutMs) < 0 && errno == EINTR) return;
  if (fds[1].revents & POLLIN) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t taken = ::read(wakeFd_, &count, sizeof count);
  }
}

}  // namespace host
