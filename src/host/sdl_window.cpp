// SDL2 presentation and keyboard input.
#include "host/sdl_window.h"

#include <cstring>

#include "host/key_table.h"
#include "platform/ending.h"

namespace host {
namespace {

constexpr int kDefaultScale = 3;

}  // namespace

SdlWindow::SdlWindow(const HostOptions& options, KeyInput& keys) : options_(options), keys_(keys) {}

SdlWindow::~SdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlWindow::open() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no display: ") + SDL_GetError();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  const int scale = options_.scale > 0 ? options_.scale : kDefaultScale;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Blimz Tobbles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             320 * scale, (options_.aspect ? 240 : 200) * scale, flags);
  if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) return std::string("cannot draw in the window: ") + SDL_GetError();
  return "";
}

bool SdlWindow::pictureChanged(const platform::Vga& vga) {
  bool changed = redraw_ || vga.mode() != lastMode_ || vga.dac != lastDac_;
  if (vga.mode() == platform::ScreenMode::Text80x25) {
    changed = changed || std::memcmp(vga.text.data(), lastText_.data(), sizeof lastText_) != 0;
  } else {
    changed = changed || vga.videoMemory != lastVideo_;
  }
  if (!changed) return false;
  lastMode_ = vga.mode();
  lastDac_ = vga.dac;
  lastText_ = vga.text;
  lastVideo_ = vga.videoMemory;
  redraw_ = false;
  return true;
}

void SdlWindow::present() {
  renderPicture(platform::machine().vga, picture_);
  if (!texture_ || textureWidth_ != picture_.width || textureHeight_ != picture_.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                 picture_.width, picture_.height);
    textureWidth_ = picture_.width, textureHeight_ = picture_.height;
  }
  SDL_UpdateTexture(texture_, nullptr, picture_.rgb.data(), picture_.width * 3);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // The display is 4:3 whatever the mode's pixel count.
  const double shownHeight = options_.aspect ? picture_.width * 3.0 / 4.0 : picture_.height;
  const double fit = std::min(w / double(picture_.width), h / shownHeight);
  SDL_Rect dst;
  dst.w = static_cast<int>(picture_.width * fit);
  dst.h = static_cast<int>(shownHeight * fit);
  dst.x = (w - dst.w) / 2, dst.y = (h - dst.h) / 2;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::handleKey(const SDL_KeyboardEvent& key, bool pressed) {
  if (pressed && key.keysym.scancode == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT)) {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw_ = true;
    return;
  }
  // Every key goes by its place on the keyboard; the keypad reads as with NumLock off.
  const KeyInfo* pcKey = keyForHostKey(key.keysym.scancode);
  if (!pcKey) return;
  if (pressed) {
    keys_.press(*pcKey);  // held keys repeat as the typematic keyboard does
  } else {
    keys_.release(*pcKey);
  }
}

void SdlWindow::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        throw platform::RunEnded{platform::Ending::HostQuit, 0, 0, {}};
      case SDL_KEYDOWN:
        handleKey(event.key, true);
        break;
      case SDL_KEYUP:
        handleKey(event.key, false);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          redraw_ = true;
        break;
      default:
        break;
    }
  }
}

void SdlWindow::retraceStarted() {
  pumpEvents();
  if (pictureChanged(platform::machine().vga)) present();
}

}  // namespace host
