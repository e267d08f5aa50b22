// The SDL2 window, on the main thread: it owns SDL's events and presentation. Host key events
// go through the hotkey filter and, stamped with the host clock, to the machine thread's mailbox;
// the newest picture the machine has published is shown at the display's own rate (the rows
// that changed), with vsync on the GPU path unless --vsync=off.
#pragma once
#include <SDL.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/input/input_mailbox.h"
#include "host/outputs/display_picture.h"
#include "host/outputs/hotkey_captures.h"
#include "host/outputs/picture_exchange.h"
#include "host/run/host_options.h"
#include "host/window/display_wait.h"
#include "host/window/hotkeys.h"
#include "host/window/input_sources.h"
#include "host/window/presenter.h"
#include "host/window/sdl_audio.h"

namespace host {

class SdlWindow {
 public:
  SdlWindow(const HostOptions& options, InputMailbox& input, PictureExchange& pictures);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens with the size, place and full screen remembered in `file` where the options leave
  // them open, and leaves them there when the window closes (none named: nothing is kept).
  void rememberIn(std::filesystem::path file) { stateFile_ = std::move(file); }
  // Returns an empty text on success, else the reason.
  std::string open();
  // From the machine thread: a picture was published / the machine has ended (the flag is
  // set before the wake-up, so the window never depends on SDL's queue to see the end).
  void notifyPicture();
  void notifyEnded();
  // Takes events and shows pictures until the machine has ended.
  void showUntilEnded();
  // Handles the events waiting (tests hand in synthetic ones); false once the machine ended.
  bool pumpEvents();
  // Shows the newest picture published if it is new (or the window needs a redraw).
  void presentNewest();
  // Keeps the final picture up for `seconds`, until a key is pressed, the window is closed or
  // a stop is requested (the machine thread has ended).
  void holdFinalScreen(double seconds, const std::atomic<int>* stop);
  // What a display connection lost mid-run does, on the main thread inside the SDL call that met
  // the loss: it must end the process and touch neither X nor SDL again (null: the window only
  // notes the loss, as after the run, and asks nothing more of the display).
  void whenDisplayLost(std::function<void()> onLost) { onLost_ = std::move(onLost); }
  bool displayLost() const { return displayLost_; }
  // Hears the number of each picture presented (the latency benchmark).
  void setPresentListener(std::function<void(uint64_t number)> listener) {
    presented_ = std::move(listener);
  }
  // The audio device the mute and pause hotkeys act on (none: no sound).
  void setAudio(SdlAudio* audio) { audio_ = audio; }
  bool paused() const { return paused_; }
  const char* presenterName() const { return presenter_ ? presenter_->name() : ""; }
  // Shows the pictures through `presenter` from now on (tests: a display of their own).
  void usePresenter(std::unique_ptr<Presenter> presenter) { presenter_ = std::move(presenter); }
  // Sleeps through `sleep` from now on, as on X11 (tests: a display wait of their own).
  void useSleep(std::unique_ptr<WindowSleep> sleep) { sleep_ = std::move(sleep); }

 private:
  bool handleEvent(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void act(Hotkey hotkey);
  void togglePause();
  void toggleFullScreen();
  void enterFullScreen();
  bool ignoredKey(const HostKeyEvent& key);
  int msUntilNextPicture() const;
  void showUntilEndedOnX11();
  void loseDisplay();

  HostOptions options_;
  InputMailbox& input_;
  PictureExchange& pictures_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  std::unique_ptr<WindowSleep> sleep_;  // the X11 display wait; null on other drivers
  FrameConverter converter_;
  HotkeyFilter hotkeys_;
  InputSources sources_;           // keys and pads to PC keys
  HotkeyScreenshots screenshots_;  // the recordings are the machine thread's (MachineLink)
  Uint32 pictureEvent_ = 0, endedEvent_ = 0;
  // Set by the machine thread when it pushes a picture event, cleared by the window's thread
  // when it takes one (one such event queued at a time).
  std::atomic<bool> pictureEventQueued_{false};
  // Set by the machine thread as it ends, before it wakes the window; read by the window's
  // loops before they sleep and after they wake.
  std::atomic<bool> ended_{false};
  // When the window's thread wakes by itself next, in host-clock nanoseconds (written by the
  // window's thread, read by the machine thread to decide whether to wake the window).
  std::atomic<int64_t> wakeAtNs_{0};
  SdlAudio* audio_ = nullptr;
  SDL_Rect windowed_{};              // the window's place and size before full screen
  std::filesystem::path stateFile_;  // window.conf; empty in tests of their own
  bool paused_ = false;
  std::vector<SDL_Scancode> pressedInPause_;
  bool redraw_ = true;
  bool shownOnce_ = false;
  std::function<void(uint64_t)> presented_;
  std::function<void()> onLost_;
  bool displayLost_ = false;  // the main thread's
};

}  // namespace host
