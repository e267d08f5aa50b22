// Opening and closing the window and the audio device of a run.
#include "host/window/presentation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "host/outputs/messages.h"
#include "host/run/window_state.h"
#include "host/window/window_run.h"

namespace host {
namespace {

// Standard error sent nowhere while it lives (when asked to).
class QuietStandardError {
 public:
  explicit QuietStandardError(bool quiet) {
    if (!quiet) return;
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

void openAudio(const HostOptions& options, platform::Machine& m, Presentation& shown) {
  shown.audio = std::make_unique<SdlAudio>();
  std::string why;
  {
    // The sound libraries' own complaints about a missing device are noise to the player;
    // one plain line says it instead.
    QuietStandardError quiet(!options.machine.verbose);
    why = shown.audio->open();
  }
  if (!why.empty()) {
    writeHostMessage("no sound device (" + why + "); the game runs without sound");
    shown.audio.reset();
  }
  if (!shown.audio) return;
  shown.audio->setVolume(options.volume);
  shown.window->setAudio(shown.audio.get());
  m.mixer().addSink(shown.audio.get());
}

}  // namespace

std::optional<std::string> openPresentation(const HostOptions& options, platform::Machine& m,
                                            KeyInput& keys, std::unique_ptr<RunWindow>& opened) {
  // Without a display the video library would choose a driver that shows nothing, and the
  // run would go on unseen.
  if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER"))
    return std::string(
        "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); for a run without a "
        "window, use --headless");
  auto presentation = std::make_unique<Presentation>();
  Presentation& shown = *presentation;
  shown.window = std::make_unique<SdlWindow>(options, shown.input, shown.pictures);
  shown.window->rememberIn(windowStatePath());
  if (const std::string why = shown.window->open(); !why.empty()) return why + " (try --headless)";
  SdlWindow* window = shown.window.get();
  shown.link =
      std::make_unique<MachineLink>(shown.pictures, shown.input, keys, captureDirOf(options),
                                    [window] { window->notifyPicture(); });
  shown.link->attachTo(m);
  openAudio(options, m, shown);
  opened = std::move(presentation);
  return std::nullopt;
}

platform::RunEnded Presentation::runBeside(const RunFinisher& finish) {
  return runWindowed(*window, input, finish);
}

void Presentation::detach(platform::Machine& m) {
  // Recordings started by hotkeys end where the run ended, in machine time.
  finishCaptures();
  MachineLink::detachFrom(m);
  if (audio) m.mixer().removeSink(audio.get());
  if (window) window->setAudio(nullptr);
  audio.reset();
  link.reset();
  window.reset();
}

}  // namespace host
