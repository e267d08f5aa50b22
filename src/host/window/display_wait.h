// The window thread's sleep on X11: poll() on the display connection and on a wake-up
// descriptor of its own, so the machine thread wakes it with one write to that descriptor
// instead of an event sent round through the display server (SDL's way), and no look at the
// connection is made twice. Other video drivers wait through SDL.
#pragma once
#include <SDL.h>

namespace host {

class DisplayWait {
 public:
  DisplayWait() = default;
  ~DisplayWait();
  DisplayWait(const DisplayWait&) = delete;
  DisplayWait& operator=(const DisplayWait&) = delete;

  // False when the window is not on X11 (or the descriptor cannot be made). Call it on the
  // thread that will wait: an SDL event pushed from any other thread then wakes the wait too.
  bool open(SDL_Window* window);
  bool isOpen() const { return wakeFd_ >= 0; }
  // From any thread: ends the current or the next wait.
  void wake();
  // Returns when the display has something to read, or wake() was called.
  void wait();

 private:
  static int wakeOnPushedEvent(void* self, SDL_Event* event);

  void* display_ = nullptr;  // the X11 Display
  SDL_threadID waitingThread_ = 0;
  int displayFd_ = -1;
  int wakeFd_ = -1;
};

}  // namespace host
