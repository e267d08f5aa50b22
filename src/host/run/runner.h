// One run of the front end: host options in, exit status out. The window is the window
// library's; a build without it (the tools, the fuzzers) runs headless only.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/input/key_input.h"
#include "host/run/host_options.h"
#include "platform/ending.h"
#include "platform/machine.h"

namespace host {

// Finishes every output of a run that has ended and reports it; the exit status.
using RunFinisher = std::function<int(const platform::RunEnded& end)>;

// A run's window and audio device, seen from the runner.
class RunWindow {
 public:
  virtual ~RunWindow() = default;
  // Runs the program on a thread of its own beside the window until the run ends. If the
  // display connection is lost meanwhile, the run ends there: `finish` is called with that
  // ending and the process ends with its status, without returning.
  virtual platform::RunEnded runBeside(const RunFinisher& finish) = 0;
  // Keeps the final picture up for `seconds`, until a key, a close or a stop signal.
  virtual void holdFinalScreen(double seconds, const std::atomic<int>* stop) = 0;
  // After the run: what a display lost from now on does (the final screen's wait, the window's
  // closing); it must end the process, since nothing more may be asked of a dead display.
  virtual void whenDisplayLost(std::function<void()> onLost) = 0;
  // Ends the recordings the hotkeys started (detach does it too).
  virtual void finishCaptures() = 0;
  // Ends the hotkeys' recordings and lets go of the machine; then the window may be closed.
  virtual void detach(platform::Machine& m) = 0;
};

// Opens the window of a run that is not headless and makes it the machine's host; the
// reason when there can be none.
using WindowOpener = std::optional<std::string> (*)(const HostOptions& options,
                                                    platform::Machine& m, KeyInput& keys,
                                                    std::unique_ptr<RunWindow>& window);

// Shows a message in a box that a player started from the desktop sees (standard error goes
// nowhere there) and waits until it is dismissed: the title, the text.
using MessageShower = void (*)(const std::string& title, const std::string& text);

// `openWindow` null: no window in this build; `showMessage` null: no message boxes.
int runBlimz(const std::vector<std::string>& args, WindowOpener openWindow,
             MessageShower showMessage = nullptr);

}  // namespace host
