// The runner: builds the machine from the host options, connects window or files,
// runs the program and reports how it ended.
#include "host/run/runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/shown_text.h"
#include "host/input/key_input.h"
#include "host/input/script_recorder.h"
#include "host/outputs/messages.h"
#include "host/run/config_files.h"
#include "host/run/end_report.h"
#include "host/run/game_location.h"
#include "host/run/help_text.h"
#include "host/run/host_options.h"
#include "host/run/instance_lock.h"
#include "host/run/launch.h"
#include "host/run/machine_setup.h"
#include "host/run/replay_options.h"
#include "host/run/run_outputs.h"
#include "host/run/script_schedule.h"
#include "host/run/stop_signals.h"
#include "platform/machine.h"

namespace host {
namespace {

constexpr int kBadOptionsStatus = 2;
constexpr int kCannotLaunchStatus = 126;
constexpr int kIncompleteOutputStatus = 74;
const char* const kNoGameTitle = "Blimz Tobbles: no game to play";
const char* const kRefusedStartTitle = "Blimz Tobbles: the game cannot start";

int fail(const std::string& why) {
  writeHostMessage(why);
  return kBadOptionsStatus;
}

// A reason the player must see: also in a message box when the run would have had a window,
// since standard error goes nowhere from the desktop.
int failInPlainSight(const HostOptions& options, MessageShower showMessage,
                     const std::string& why) {
  writeHostMessage(why);
  if (!options.headless && showMessage) showMessage(kNoGameTitle, why);
  return kBadOptionsStatus;
}

// Whether a configuration file or the command line set the option (else it is its default).
bool isSet(const std::vector<OptionSetting>& inForce, const std::string& name) {
  return std::any_of(inForce.begin(), inForce.end(), [&name](const OptionSetting& s) {
    return s.name == name && s.origin != kDefaultOrigin;
  });
}

// --help, --version and --print-config answer at once; true when one did.
// The answer of --help, --version or --print-config, or nothing when none was asked.
std::optional<std::string> answerAtOnce(const HostOptions& options,
                                        const std::vector<OptionSetting>& inForce) {
  if (options.help) return helpText();
  if (options.version) return std::string("blimz ") + BLIMZ_VERSION + "\n";
  if (options.printConfig) return printedConfig(options, inForce);
  return std::nullopt;
}

// Every key the program is given goes into the recorded script.
void recordKeys(KeyInput& keys, ScriptRecorder& recorder) {
  keys.setListener([&recorder](const KeyInfo& key, bool pressed, Typed typed) {
    recorder.record(platform::machine().clock().eventDueUs(), keyEventText(key, pressed, typed));
  });
}

// What the end of a run finishes and reports.
struct RunParts {
  const HostOptions& options;
  platform::Machine& machine;
  RunOutputs& outputs;
  ScriptRecorder& recorder;
  const Launcher& launcher;
  std::unique_ptr<RunWindow>& window;
  const StopSignals& stop;
  MessageShower showMessage;
};

int finishRun(const platform::RunEnded& end, const RunParts& run) {
  const HostOptions& options = run.options;
  platform::Machine& m = run.machine;
  std::unique_ptr<RunWindow>& window = run.window;
  const Launcher& launcher = run.launcher;
  // A closed window, a signal or a lost display is the last input of the session.
  recordEnding(end, run.recorder);
  bool complete = run.recorder.finish();
  if (!complete) writeHostMessage("writing " + options.recordScriptFile + " failed");
  complete = run.outputs.finish(m, end) && complete;
  const std::string screenText = endsOnTextScreen(end, m.vga()) ? textScreenLines(m.vga()) : "";
  const std::string dosFile = m.files().lastFileName();
  const bool windowed = window != nullptr;
  // Standard output is the last output: everything else is finished when it fails. No message
  // box once the display is gone.
  const auto reportAndStatus = [&](bool displayGone) {
    std::string refused;
    const bool reported = reportEnding(end, screenText, dosFile, options.machine.gameDir,
                                       launcher.refusal(), refused) &&
                          complete;
    if (windowed && !displayGone && !refused.empty() && run.showMessage)
      run.showMessage(kRefusedStartTitle, refused);
    if (end.how == platform::Ending::TimeLimit)
      writeHostMessage(timeLimitLine(maxSecondsOf(options)));
    if (end.how == platform::Ending::Launch && launcher.plan()) {
      // The window, the audio device and every file are closed (or the display is gone): the
      // game takes over this process.
      const std::string why = execLaunch(*launcher.plan());
      writeHostMessage("cannot start " + end.launched + ": " + why);
      return kCannotLaunchStatus;
    }
    const int status = exitStatusOf(end);
    // Status 74 tells a caller that an output it asked for is incomplete (said above), also
    // when the time limit ended the run or the display was lost: a lost output matters more.
    const bool overridable =
        status == 0 || status == kTimeLimitStatus || end.cause == kDisplayLostCause;
    return overridable && !reported ? kIncompleteOutputStatus : status;
  };
  if (window) {
    // The run's own ending stands when the display goes away while its final screen is up or
    // the window closes: what is left is finished and the process ends there.
    window->whenDisplayLost([&] {
      writeHostMessage(kDisplayLostLine);
      if (window) window->finishCaptures();
      const int status = reportAndStatus(true);
      std::fflush(nullptr);
      std::_Exit(status);
    });
    if (isFailure(end)) window->holdFinalScreen(options.exitWaitSeconds, run.stop.signal);
    window->detach(m);
    window.reset();
  }
  platform::destroyMachine();
  return reportAndStatus(false);
}

}  // namespace

int runBlimz(const std::vector<std::string>& args, WindowOpener openWindow,
             MessageShower showMessage) {
  HostOptions options;
  std::vector<OptionSetting> inForce;
  if (const auto why = loadHostOptions(args, options, inForce)) return fail(*why);
  if (const auto answer = answerAtOnce(options, inForce))
    return writeStandardOutput(*answer) ? 0 : kIncompleteOutputStatus;
  options.scaleSet = isSet(inForce, "scale");
  options.fullscreenSet = isSet(inForce, "fullscreen");
  // Unusable options first: they are said the same wherever the game is.
  std::vector<ScriptEvent> script;
  if (const auto why = readScript(options.scriptFile, script)) return fail(*why);
  if (const auto why = RunOutputs::checkFolders(options)) return fail(*why);
  if (const auto why = locateGame(options, isSet(inForce, "game-dir")))
    return failInPlainSight(options, showMessage, *why);
  InstanceLock lock;
  if (const auto why = lock.take(options.machine.gameDir)) return fail(*why);
  // Before the window and audio libraries start, so that they leave these signals to us.
  const StopSignals stop = catchStopSignals();
  RunOutputs outputs;
  if (const auto why = outputs.open(options)) return fail(*why);
  const platform::MachineConfig config =
      machineConfigOf(options, !options.headless || outputs.capturesAudio(), stop);
  ScriptRecorder recorder;
  if (!options.recordScriptFile.empty()) {
    const std::string why = recorder.open(options.recordScriptFile, replayOptions(config, options));
    if (!why.empty()) return fail(why);
  }

  auto& m = platform::createMachine(config);
  Launcher launcher;
  m.setProgramStarter(&launcher);
  KeyInput keys;
  if (!options.recordScriptFile.empty()) recordKeys(keys, recorder);
  std::unique_ptr<RunWindow> window;
  if (!options.headless) {
    if (!openWindow) return fail("this build has no window; use --headless");
    if (const auto why = openWindow(options, m, keys, window)) return fail(*why);
  }
  outputs.attach(m);
  scheduleScript(script, keys, recorder);
  scheduleTimeLimit(options);

  // The one end of every run, also of one whose display was lost (then called inside the
  // window's run, which ends the process with the status returned).
  const RunFinisher finish = [&](const platform::RunEnded& end) {
    return finishRun(end, {options, m, outputs, recorder, launcher, window, stop, showMessage});
  };
  return finish(window ? window->runBeside(finish) : runToTheEnd());
}

}  // namespace host
