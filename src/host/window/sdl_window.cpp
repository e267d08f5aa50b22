// SDL2 presentation and keyboard input.
#include "host/window/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "host/input/key_table.h"
#include "host/outputs/messages.h"
#include "host/run/end_report.h"
#include "host/window/lost_display.h"
#include "host/window/remembered_window.h"
#include "host/window/sdl_keys.h"
#include "platform/ending.h"
#include "platform/machine.h"

namespace host {
namespace {

constexpr int kHoldPollMs = 50;
// The longest sleep of the window's loops: a wake-up lost anywhere costs no more than this
// before they look at the "ended" flag again.
constexpr int kEndLookMs = 250;
// The window wakes by itself this long after a picture is due (the machine publishes at the
// host moment of its retrace), and the machine sends a wake-up only when the window will not
// wake within kSelfWakeSlack: on X11 each SDL wake-up is a round trip through the display
// server, and 70 of them a second cost more than the window's drawing.
constexpr auto kWakeAfterDue = std::chrono::microseconds(500);
constexpr auto kSelfWakeSlack = std::chrono::milliseconds(2);
constexpr auto kRefreshPeriod =
    std::chrono::nanoseconds(platform::kRefreshNumeratorUs * 1000 / platform::kRefreshDenominator);
constexpr const char* kTitle = "Blimz Tobbles";
constexpr const char* kPausedTitle = "Blimz Tobbles (paused)";
constexpr const char* kDemoTitle = "Blimz Tobbles (demo data)";
constexpr const char* kDemoPausedTitle = "Blimz Tobbles (demo data, paused)";

// The title says when the installed demo set is played, and when the run is paused.
const char* titleOf(bool demoData, bool paused) {
  if (demoData) return paused ? kDemoPausedTitle : kDemoTitle;
  return paused ? kPausedTitle : kTitle;
}

int64_t hostNs(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// The video library falls back on drivers that show nothing when no display answers (a stale
// DISPLAY naming no server): a run there would go on unseen. They are taken only when asked for.
std::string invisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0))
    return "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && SDL_strcasestr(asked, driver)) return "";
  return std::string("no display: none answers, and the video library's ") + driver +
         " driver shows nothing";
}

}  // namespace

SdlWindow::SdlWindow(const HostOptions& options, InputMailbox& input, PictureExchange& pictures)
    : options_(options),
      input_(input),
      pictures_(pictures),
      sources_(input, options.keyboardLayout, options.keyMapping),
      screenshots_(captureDirOf(options)) {}

SdlWindow::~SdlWindow() {
  if (displayLost_) {
    // A dead connection takes no more calls: what was drawn on it is left to the process's end.
    // Nor is its window remembered: the display it was on is gone.
    static_cast<void>(presenter_.release());
  } else {
    if (window_ && presenter_) rememberWindow(window_, windowed_, stateFile_);
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  unhookLostDisplay();
}

std::string SdlWindow::open() {
  // The software path draws into the window surface itself, never through a renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Renderer renderer = options_.renderer;
  if (renderer == Renderer::Auto && softwareGlOnThisDisplay()) renderer = Renderer::Software;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no display: ") + SDL_GetError();
  if (std::string why = invisibleDriver(); !why.empty()) return why;
  const Uint32 events = SDL_RegisterEvents(2);
  if (events == Uint32(-1)) return "no SDL events left for the window";
  pictureEvent_ = events, endedEvent_ = events + 1;
  // Opened as a window first, so that full screen comes as Alt+Enter brings it (which works
  // without a window manager too) and knows the window to come back to.
  const WindowStart start = windowStartOf(options_, stateFile_);
  window_ = SDL_CreateWindow(titleOf(options_.demoData, false), start.windowed.x, start.windowed.y,
                             start.windowed.w, start.windowed.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
  if (start.fullscreen) enterFullScreen();
  if (auto displayWait = std::make_unique<DisplayWait>(); displayWait->open(window_))
    sleep_ = std::move(displayWait);
  hookLostDisplay(window_, [this] { loseDisplay(); });
  sources_.focusChanged(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS);
  if (const std::string why = sources_.openPads(options_.machine.verbose); !why.empty())
    writeHostMessage(why + "; the game runs without them");
  std::string why;
  const PresenterSettings settings{options_.scaling, options_.aspect, options_.vsync};
  presenter_ = makePresenter(window_, renderer, settings, why);
  // A display with no window surface of its own (Wayland) is drawn through GL even where GL
  // runs on the CPU: auto's choice of the software path must not leave the window blank.
  if (!presenter_ && renderer != options_.renderer)
    presenter_ = makePresenter(window_, Renderer::Gpu, settings, why);
  if (!presenter_) return why;
  if (options_.machine.verbose)
    writeHostMessage(std::string("window drawn by the ") + presenter_->name() + " path");
  return "";
}

void SdlWindow::act(Hotkey hotkey) {
  switch (hotkey) {
    case Hotkey::FullScreen:
      toggleFullScreen();
      break;
    case Hotkey::Screenshot:
      // The picture on show: it is what the player sees.
      if (shownOnce_) screenshots_.take(converter_.image());
      break;
    case Hotkey::AudioRecording:
      input_.post(
          {HostInput::Kind::AudioRecording, nullptr, false, std::chrono::steady_clock::now()});
      break;
    case Hotkey::OplRecording:
      input_.post(
          {HostInput::Kind::OplRecording, nullptr, false, std::chrono::steady_clock::now()});
      break;
    case Hotkey::Mute:
      if (audio_) writeHostMessage(audio_->toggleMute() ? "sound muted" : "sound on");
      break;
    case Hotkey::Pause:
      togglePause();
      break;
    case Hotkey::None:
      break;
  }
}

bool SdlWindow::ignoredKey(const HostKeyEvent& key) {
  const auto it = std::find(pressedInPause_.begin(), pressedInPause_.end(), key.scancode);
  if (!key.pressed && it != pressedInPause_.end()) {
    pressedInPause_.erase(it);
    return true;
  }
  if (key.pressed && paused_) {
    if (it == pressedInPause_.end()) pressedInPause_.push_back(key.scancode);
    return true;
  }
  return false;
}

// Full screen on the desktop's own mode. Without a window manager nobody resizes the window for
// it, so it is given the display's bounds itself; back from full screen it takes the size and
// place it had before.
void SdlWindow::toggleFullScreen() {
  redraw_ = true;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
    SDL_SetWindowFullscreen(window_, 0);
    if (windowed_.w > 0) {
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    return;
  }
  enterFullScreen();
}

void SdlWindow::enterFullScreen() {
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  // Over the whole display first: a window manager then makes it full screen, and without
  // one it already is.
  SDL_Rect screen{};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0) {
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
  }
  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The machine thread waits until the pause ends, so machine time stands still; the audio
// device holds what it has queued and plays it on afterwards.
void SdlWindow::togglePause() {
  paused_ = !paused_;
  input_.post({HostInput::Kind::Pause, nullptr, paused_, std::chrono::steady_clock::now()});
  if (audio_) audio_->setPaused(paused_);
  SDL_SetWindowTitle(window_, titleOf(options_.demoData, paused_));
}

void SdlWindow::handleKey(const SDL_KeyboardEvent& key) {
  const FilteredKeys filtered = hotkeys_.take(key);
  act(filtered.hotkey);
  // A key pressed during a pause is nobody's, until it is let go; one held from before is let
  // go as usual, so that no key stays down.
  std::vector<HostKeyEvent> kept;
  for (const HostKeyEvent& k : filtered.keys)
    if (!ignoredKey(k)) kept.push_back(k);
  sources_.takeKeys(key, kept);
}

bool SdlWindow::handleEvent(const SDL_Event& event) {
  if (event.type == endedEvent_) return false;
  if (event.type == pictureEvent_) {
    pictureEventQueued_ = false;
    return true;
  }
  switch (event.type) {
    case SDL_QUIT:
      // A compositor that went away shows as a quit too (Wayland).
      if (displayConnectionBroken()) {
        loseDisplay();
        break;
      }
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
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        sources_.focusChanged(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      break;
    default:
      sources_.takePadEvent(event);
      break;
  }
  return true;
}

void SdlWindow::notifyPicture() {
  if (sleep_) {
    sleep_->wake();
    return;
  }
  // The window wakes soon by itself, or is awake and looks for the picture before it sleeps.
  if (wakeAtNs_.load() <= hostNs(std::chrono::steady_clock::now() + kSelfWakeSlack)) return;
  // One wake-up at a time: the window takes the newest picture anyway.
  if (pictureEventQueued_.exchange(true)) return;
  SDL_Event event{};
  event.type = pictureEvent_;
  if (SDL_PushEvent(&event) != 1) pictureEventQueued_ = false;
}

// Nothing that follows may ask the dead display for anything (SDL would wait for ever for its
// answers): what is set to end the run ends the process, and with nothing set it ends here.
void SdlWindow::loseDisplay() {
  displayLost_ = true;
  if (onLost_) std::exchange(onLost_, nullptr)();
  writeHostMessage(kDisplayLostLine);
  std::_Exit(kDisplayLostStatus);
}

void SdlWindow::notifyEnded() {
  ended_.store(true);
  if (sleep_) {
    sleep_->wake();
    return;
  }
  // Only to cut SDL's wait short: whether SDL queues it or not, the window's loop sees the
  // flag within kEndLookMs.
  SDL_Event event{};
  event.type = endedEvent_;
  SDL_PushEvent(&event);
}

void SdlWindow::presentNewest() {
  const bool fresh = pictures_.takeNewest();
  if (!fresh && !(redraw_ && shownOnce_)) return;
  const bool changed = fresh && converter_.update(pictures_.front());
  if (changed || redraw_)
    presenter_->present(converter_.image(), converter_.changedRows(), redraw_);
  if (fresh && presented_) presented_(pictures_.front().number);
  redraw_ = false;
  shownOnce_ = true;
}

bool SdlWindow::pumpEvents() {
  SDL_Event event;
  bool running = true;
  while (SDL_PollEvent(&event)) running = handleEvent(event) && running;
  presentNewest();
  return running && !ended_.load();
}

// Milliseconds until shortly after the next picture is due; kEndLookMs when none is expected
// (the first, or a late one): the machine's wake-up then brings it.
int SdlWindow::msUntilNextPicture() const {
  if (!shownOnce_) return kEndLookMs;
  const auto due = pictures_.front().publishedAt + kRefreshPeriod + kWakeAfterDue;
  const auto left = due - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return kEndLookMs;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

void SdlWindow::showUntilEnded() {
  if (sleep_) return showUntilEndedOnX11();
  SDL_Event event;
  while (!ended_.load()) {
    const int timeoutMs = msUntilNextPicture();
    // Told before the last look, so a picture published meanwhile either is seen now or
    // finds the window asleep for too long and wakes it.
    wakeAtNs_ = hostNs(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs));
    bool got = false;
    if (!pictures_.hasNewest() && !ended_.load())
      got = SDL_WaitEventTimeout(&event, timeoutMs) == 1;
    wakeAtNs_ = hostNs(std::chrono::steady_clock::now());
    if (ended_.load()) return;
    // A wait that ran out has just looked at the display connection and found nothing: only
    // a wait that brought an event drains the rest (each look is several socket reads).
    bool running = !got || handleEvent(event);
    while (got && running && SDL_PollEvent(&event)) running = handleEvent(event);
    if (!running) return;
    presentNewest();
  }
}

// One look at the connection a wake-up: the events waiting, then the newest picture, then
// sleep until the display has more or the machine has published (a picture published after
// the look below has already woken the sleep to come).
void SdlWindow::showUntilEndedOnX11() {
  SDL_Event event;
  while (!ended_.load()) {
    while (SDL_PollEvent(&event)) handleEvent(event);
    presentNewest();
    // A notice after this look has already made the coming wait return.
    if (!pictures_.hasNewest() && !ended_.load()) sleep_->wait(kEndLookMs);
  }
}

void SdlWindow::holdFinalScreen(double seconds, const std::atomic<int>* stop) {
  if (seconds <= 0 || displayLost_) return;
  // The program's last screen may not have reached a retrace yet.
  const auto last = std::make_unique<VgaPicture>();
  copyPicture(platform::machine().vga(), *last);
  converter_.update(*last);
  presenter_->present(converter_.image(), converter_.changedRows(), true);
  shownOnce_ = true;
  const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  SDL_Event event;
  const auto stopped = [stop] { return stop && stop->load() != 0; };
  while (SDL_GetTicks64() < until && !stopped() && !displayLost_) {
    if (!SDL_WaitEventTimeout(&event, kHoldPollMs) || stopped()) continue;
    if (event.type == SDL_QUIT) return;
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
      // A hotkey still acts (a screenshot of the failure, full screen) and does not end the
      // wait; any other key does.
      const FilteredKeys filtered = hotkeys_.take(event.key);
      if (filtered.hotkey == Hotkey::Screenshot || filtered.hotkey == Hotkey::FullScreen)
        act(filtered.hotkey);
      for (const HostKeyEvent& k : filtered.keys)
        if (k.pressed) return;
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
