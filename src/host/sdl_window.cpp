// SDL2 presentation and keyboard input.
#include "host/sdl_window.h"

#include <cstring>

#include "host/key_table.h"
#include "host/messages.h"
#include "platform/ending.h"

namespace host {
namespace {

constexpr int kDefaultScale = 3;
// How often the held final screen looks at the time and the stop request.
constexpr int kHoldPollMs = 50;

}  // namespace

SdlWindow::SdlWindow(const HostOptions& options, KeyInput& keys)
    : options_(options),
      keys_(keys),
      captures_(options.captureDir.empty() ? defaultCaptureDir()
                                           : std::filesystem::path(options.captureDir)) {}

SdlWindow::~SdlWindow() {
  presenter_.reset();
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlWindow::open() {
  // The software path draws into the window surface itself, never through a renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Renderer renderer = options_.renderer;
  if (renderer == Renderer::Auto && softwareGlOnThisDisplay()) renderer = Renderer::Software;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no display: ") + SDL_GetError();
  const int scale = options_.scale > 0 ? options_.scale : kDefaultScale;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Blimz Tobbles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             320 * scale, (options_.aspect ? 240 : 200) * scale, flags);
  if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
  std::string why;
  presenter_ =
      makePresenter(window_, renderer, PresenterSettings{options_.scaling, options_.aspect}, why);
  if (!presenter_) return why;
  if (options_.machine.verbose)
    writeHostMessage(std::string("window drawn by the ") + presenter_->name() + " path");
  return "";
}

void SdlWindow::act(Hotkey hotkey) {
  auto& m = platform::machine();
  switch (hotkey) {
    case Hotkey::FullScreen: {
      const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      redraw_ = true;
      break;
    }
    case Hotkey::Screenshot:
      // Taken after this retrace's picture is converted.
      screenshotWanted_ = true;
      break;
    case Hotkey::AudioRecording:
      captures_.toggleAudio(m);
      break;
    case Hotkey::OplRecording:
      captures_.toggleOpl(m);
      break;
    case Hotkey::None:
      break;
  }
}

void SdlWindow::deliverKey(SDL_Scancode scancode, bool pressed) {
  // Every key goes by its place on the keyboard; the keypad reads as with NumLock off.
  const KeyInfo* pcKey = keyForHostKey(scancode);
  if (!pcKey) return;
  if (pressed) {
    keys_.press(*pcKey);  // held keys repeat as the typematic keyboard does
  } else {
    keys_.release(*pcKey);
  }
}

void SdlWindow::handleKey(const SDL_KeyboardEvent& key) {
  const FilteredKeys filtered = hotkeys_.take(key);
  act(filtered.hotkey);
  for (const HostKeyEvent& k : filtered.keys) deliverKey(k.scancode, k.pressed);
}

void SdlWindow::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw platform::RunEnded{platform::Ending::HostQuit, 0, 0, {}};
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(event.key);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        redraw_ = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) hotkeys_.focusLost();
      break;
    default:
      break;
  }
}

void SdlWindow::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
}

bool SdlWindow::finishCaptures() { return captures_.finish(platform::machine()); }

void SdlWindow::holdFinalScreen(double seconds, const volatile std::sig_atomic_t* stop) {
  if (seconds <= 0) return;
  // The program's last screen may not have reached a retrace yet.
  converter_.update(platform::machine().vga);
  presenter_->present(converter_.image(), converter_.changedRows(), true);
  const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  SDL_Event event;
  while (SDL_GetTicks64() < until && !(stop && *stop)) {
    if (!SDL_WaitEventTimeout(&event, kHoldPollMs)) continue;
    if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN) return;
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      presenter_->present(converter_.image(), converter_.changedRows(), true);
  }
}

void SdlWindow::retraceStarted() {
  pumpEvents();
  const bool changed = converter_.update(platform::machine().vga);
  if (changed || redraw_)
    presenter_->present(converter_.image(), converter_.changedRows(), redraw_);
  redraw_ = false;
  if (screenshotWanted_) captures_.screenshot(converter_.image());
  screenshotWanted_ = false;
}

}  // namespace host
