// SDL2 presentation and keyboard input.
#include "host/sdl_window.h"

#include <cstring>

#include "host/key_table.h"
#include "host/messages.h"
#include "platform/ending.h"
#include "platform/machine.h"

namespace host {
namespace {

// Shows the machine's pictures in an SDL window and passes the host's input on. Key events go
// through the hotkey filter, which yields actions for act() and keys for the input mailbox;
// pictures come from the exchange, are converted and then presented. notifyPicture and notifyEnded
// wake the event loop with two SDL events registered in open(), which must succeed before anything
// is shown. redraw_ asks for a whole repaint and shownOnce_ tells whether there is a picture to
// repaint. holdFinalScreen runs a loop of its own after the program's end.
constexpr int kDefaultScale = 3;
// The longest wait before holdFinalScreen looks at the stop flag and the time again.
constexpr int kHoldPollMs = 50;

}  // namespace

std::filesystem::path captureDirOf(const HostOptions& options) {
  return options.captureDir.empty() ? defaultCaptureDir()
                                    : std::filesystem::path(options.captureDir);
}

SdlWindow::SdlWindow(const HostOptions& options, InputMailbox& input, PictureExchange& pictures)
    : options_(options), input_(input), pictures_(pictures), captures_(captureDirOf(options)) {}

SdlWindow::~SdlWindow() {
  // The presenter draws into the window, so it must go first; left to the member destructors it
  // would outlive the window.
  presenter_.reset();
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlWindow::open() {
  // The software path draws into the window surface itself, never through a renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Renderer renderer = options_.renderer;
  // Only Auto is replaced: a renderer the options name is kept even where OpenGL runs in software.
  if (renderer == Renderer::Auto && softwareGlOnThisDisplay()) renderer = Renderer::Software;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no display: ") + SDL_GetError();
  // SDL returns the first of two consecutive event numbers, or Uint32(-1) when too few are left.
  const Uint32 events = SDL_RegisterEvents(2);
  if (events == Uint32(-1)) return "no SDL events left for the window";
  pictureEvent_ = events, endedEvent_ = events + 1;
  // An unset scale gives 3: a window of 960 by 720, or 960 by 600 with aspect off.
  const int scale = options_.scale > 0 ? options_.scale : kDefaultScale;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Blimz Tobbles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             320 * scale, (options_.aspect ? 240 : 200) * scale, flags);
  if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
  std::string why;
  presenter_ = makePresenter(
      window_, renderer, PresenterSettings{options_.scaling, options_.aspect, options_.vsync}, why);
  if (!presenter_) return why;
  if (options_.machine.verbose)
    writeHostMessage(std::string("window drawn by the ") + presenter_->name() + " path");
  return "";
}

void SdlWindow::act(Hotkey hotkey) {
  switch (hotkey) {
    case Hotkey::FullScreen: {
      // The mask includes the SDL_WINDOW_FULLSCREEN bit, so either kind of full screen counts as
      // full.
      const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      redraw_ = true;
      break;
    }
    case Hotkey::Screenshot:
      // The picture on show: it is what the player sees.
      if (shownOnce_) captures_.screenshot(converter_.image());
      break;
    case Hotkey::AudioRecording:
      // Recordings are requested through the mailbox, whereas a screenshot is made here at once
      // from the converted image.
      input_.post(
          {HostInput::Kind::AudioRecording, nullptr, false, std::chrono::steady_clock::now()});
      break;
    case Hotkey::OplRecording:
      input_.post(
          {HostInput::Kind::OplRecording, nullptr, false, std::chrono::steady_clock::now()});
      break;
    case Hotkey::None:
      break;
  }
}

void SdlWindow::handleKey(const SDL_KeyboardEvent& key) {
  // Taken before filtering, so all the keys that this event yields carry the same time. Keys
  // without a PC counterpart are dropped below.
  const auto at = std::chrono::steady_clock::now();
  const FilteredKeys filtered = hotkeys_.take(key);
  act(filtered.hotkey);
  for (const HostKeyEvent& k : filtered.keys) {
    // Every key goes by its place on the keyboard; the keypad reads as with NumLock off.
    if (const KeyInfo* pcKey = keyForHostKey(k.scancode))
      input_.post({HostInput::Kind::Key, pcKey, k.pressed, at});
  }
}

// False only for the ended event. Closing the window merely posts Quit, and the loop goes on until
// notifyEnded() is called. The two registered numbers are known only at run time, so they cannot
// be case labels.
bool SdlWindow::handleEvent(const SDL_Event& event) {
  if (event.type == endedEvent_) return false;
  if (event.type == pictureEvent_) {
    // Cleared before the picture is taken: one that arrives in between then queues a new wake-up
    // instead of being missed.
    pictureEventQueued_ = false;
    return true;
  }
  switch (event.type) {
    case SDL_QUIT:
      input_.post({HostInput::Kind::Quit, nullptr, false, std::chrono::steady_clock::now()});
      break;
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
  return true;
}

void SdlWindow::notifyPicture() {
  // One wake-up at a time: the window takes the newest picture anyway.
  if (pictureEventQueued_.exchange(true)) return;
  SDL_Event event{};
  event.type = pictureEvent_;
  // If the push fails, the flag has to fall again, or no later picture would wake the window.
  if (SDL_PushEvent(&event) != 1) pictureEventQueued_ = false;
}

void SdlWindow::notifyEnded() {
  SDL_Event event{};
  event.type = endedEvent_;
  SDL_PushEvent(&event);
}

void SdlWindow::presentNewest() {
  const bool fresh = pictures_.takeNewest();
  // A repaint asked for before the first picture has nothing to draw; redraw_ stays set, so that
  // first picture is drawn whole.
  if (!fresh && !(redraw_ && shownOnce_)) return;
  const bool changed = fresh && converter_.update(pictures_.front());
  if (changed || redraw_)
    presenter_->present(converter_.image(), converter_.changedRows(), redraw_);
  // Reported even when the picture equalled the last one and nothing was drawn.
  if (fresh && presented_) presented_(pictures_.front().number);
  redraw_ = false;
  shownOnce_ = true;
}

bool SdlWindow::pumpEvents() {
  SDL_Event event;
  // The loop above empties the queue even after the ended event; `&& running` keeps a later event
  // from turning the result back to true.
  bool running = true;
  while (SDL_PollEvent(&event)) running = handleEvent(event) && running;
  presentNewest();
  return running;
}

void SdlWindow::showUntilEnded() {
  SDL_Event event;
  for (;;) {
    if (!SDL_WaitEvent(&event)) continue;
    // Whatever else is queued is handled before one presentNewest(), so a burst of events costs a
    // single draw.
    bool running = handleEvent(event);
    while (running && SDL_PollEvent(&event)) running = handleEvent(event);
    if (!running) return;
    presentNewest();
  }
}

// `stop` may be null. Nothing is posted to the mailbox here.
void SdlWindow::holdFinalScreen(double seconds, const volatile std::sig_atomic_t* stop) {
  if (seconds <= 0) return;
  // The program's last screen may not have reached a retrace yet.
  const auto last = std::make_unique<VgaPicture>();
  // Read straight from the machine and not from the exchange, so the machine must still exist.
  copyPicture(platform::machine().vga(), *last);
  converter_.update(*last);
  presenter_->present(converter_.image(), converter_.changedRows(), true);
  shownOnce_ = true;
  const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  SDL_Event event;
  while (SDL_GetTicks64() < until && !(stop && *stop)) {
    if (!SDL_WaitEventTimeout(&event, kHoldPollMs)) continue;
    if (event.type == SDL_QUIT) return;
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
      // A hotkey still acts (a screenshot of the failure, full screen) and does not end the
      // wait; any other key does.
      const FilteredKeys filtered = hotkeys_.take(event.key);
      // The recording hotkeys are swallowed without effect.
      if (filtered.hotkey == Hotkey::Screenshot || filtered.hotkey == Hotkey::FullScreen)
        act(filtered.hotkey);
      // Only a press ends the wait: letting go of a key held since the run does not.
      for (const HostKeyEvent& k : filtered.keys)
        if (k.pressed) return;
      // Full screen sets redraw_ through act(), and presentNewest() is not called in this loop.
      if (redraw_) presenter_->present(converter_.image(), converter_.changedRows(), true);
      redraw_ = false;
      continue;
    }
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      presenter_->present(converter_.image(), converter_.changedRows(), true);
  }
}

}  // namespace host
