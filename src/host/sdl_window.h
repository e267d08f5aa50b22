// The SDL2 window: shows the picture of each retrace (the rows that changed) and turns the
// host's key events into PC key events, keeping the hotkeys for itself.
#pragma once
#include <SDL.h>

#include <memory>
#include <csignal>
#include <string>

#include "host/display_picture.h"
#include "host/host_options.h"
#include "host/key_input.h"
#include "host/hotkey_captures.h"
#include "host/hotkeys.h"
#include "host/presenter.h"
#include "platform/machine.h"

namespace host {

class SdlWindow : public platform::HostLink {
 public:
  SdlWindow(const HostOptions& options, KeyInput& keys);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Returns an empty text on success, else the reason.
  std::string open();
  void retraceStarted() override;
  // One host event, as the event loop takes it (tests hand in synthetic ones).
  void handleEvent(const SDL_Event& event);
  // Ends the hotkey recordings still running; false when one could not be written.
  bool finishCaptures();
  // Keeps the final picture up for `seconds`, until a key is pressed, the window is closed or
  // a stop is requested.
  void holdFinalScreen(double seconds, const volatile std::sig_atomic_t* stop);
  const char* presenterName() const { return presenter_ ? presenter_->name() : ""; }

 private:
  void pumpEvents();
  void handleKey(const SDL_KeyboardEvent& key);
  void deliverKey(SDL_Scancode scancode, bool pressed);
  void act(Hotkey hotkey);

  HostOptions options_;
  KeyInput& keys_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  FrameConverter converter_;
  HotkeyFilter hotkeys_;
  HotkeyCaptures captures_;
  bool redraw_ = true;
  bool screenshotWanted_ = false;
};

}  // namespace host
