// The SDL2 window: shows the picture of each retrace (when it changed) and turns the
// host's key events into PC key events.
#pragma once
#include <SDL.h>

#include <string>

#include "host/display_picture.h"
#include "host/host_options.h"
#include "host/key_input.h"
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

 private:
  bool pictureChanged(const platform::Vga& vga);
  void present();
  void pumpEvents();
  void handleKey(const SDL_KeyboardEvent& key, bool pressed);

  HostOptions options_;
  KeyInput& keys_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  Picture picture_;
  bool redraw_ = true;
  // The VGA state last presented, to skip unchanged frames.
  platform::ScreenMode lastMode_ = platform::ScreenMode::Graphics640x480;
  std::array<uint8_t, platform::kVideoMemoryBytes> lastVideo_{};
  std::array<platform::TextCell, platform::kTextColumns * platform::kTextRows> lastText_{};
  platform::Palette lastDac_{};
};

}  // namespace host
