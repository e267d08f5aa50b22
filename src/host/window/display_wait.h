// The window thread's sleep between two looks at its events. On X11 it is poll() on the display
// connection and on a wake-up descriptor of its own, so the machine thread wakes it with one
// write to that descriptor instead of an event sent round through the display server (SDL's
// way), and no look at the connection is made twice. Other video drivers wait through SDL.
#pragma once
#include <SDL.h>

namespace host {

// How the window's thread sleeps when it has nothing to show (tests hand in one of their own).
class WindowSleep {
 public:
  virtual ~WindowSleep() = default;
  // From any thread: ends the current or the next wait.
  virtual void wake() = 0;
  // Returns when the display has something to read, wake() was called, or `timeoutMs` passed.
  virtual void wait(int timeoutMs) = 0;
};

class DisplayWait : public WindowSleep {
 public:
  DisplayWait() = default;
  ~DisplayWait() override;
  DisplayWait(const DisplayWait&) = delete;
  DisplayWait& operator=(const DisplayWait&) = delete;

  // False when the window is not on X11 (or the descriptor cannot be made). Call it on the
  // thread that will wait: an SDL event pushed from any other thread then wakes the wait too.
  bool open(SDL_Window* window);
  void wake() override;
  void wait(int timeoutMs) override;

 private:
  static int wakeOnPushedEvent(void* self, SDL_Event* event);

  void* display_ = nullptr;  // the X11 Display
  SDL_threadID waitingThread_ = 0;
  int displayFd_ = -1;
  int wakeFd_ = -1;  // written by any thread, read by the waiting one
};

}  // namespace host
