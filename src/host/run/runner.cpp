// The runner: builds the machine from the host options, connects window or files,
// runs the program and reports how it ended.
#include "host/run/runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "driver/program_driver.h"
#include "host/input/input_script.h"
#include "host/input/key_input.h"
#include "host/input/script_recorder.h"
#include "host/outputs/run_outputs.h"
#include "host/outputs/state_dump.h"
#include "host/run/config_files.h"
#include "host/run/end_report.h"
#include "host/run/host_options.h"
#include "host/run/instance_lock.h"
#include "host/run/launch.h"
#include "host/run/machine_link.h"
#include "host/run/messages.h"
#include "host/run/stop_signals.h"
#include "host/window/sdl_audio.h"
#include "host/window/sdl_window.h"
#include "platform/machine.h"
#include "platform/opl_synth.h"

extern char** environ;

namespace host {
namespace {

constexpr int kBadOptionsStatus = 2;
constexpr int kTimeLimitStatus = 124;
constexpr int kCannotLaunchStatus = 126;
constexpr int kIncompleteOutputStatus = 74;
constexpr double kHeadlessDefaultMaxSeconds = 600;

int fail(const std::string& why) {
  writeHostMessage(why);
  return kBadOptionsStatus;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// BLASTER as a DOS emulator sets it for its card: "A220 I7 D1 T4" with the default settings.
std::string blasterOf(const HostOptions& options) {
  char text[32];
  const platform::MachineConfig& card = options.machine;
  std::snprintf(text, sizeof text, "A%X I%d D%d T4", card.soundBlasterPort, card.soundBlasterIrq,
                card.soundBlasterDma);
  return text;
}

}  // namespace

// The DOS environment: the host's variables, and a BLASTER as a DOS emulator would set it
// when a card is present and the host sets none.
std::map<std::string, std::string> dosEnvironment(const HostOptions& options) {
  std::map<std::string, std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  if (!env.count("BLASTER") && options.machine.soundBlasterPresent)
    env["BLASTER"] = blasterOf(options);
  return env;
}

namespace {

// A key event as the script names it, for the recorded script.
std::string keyEventText(const KeyInfo& key, bool pressed, char typed) {
  std::string name = key.name;
  if (typed) name = std::string("\"") + typed + "\"";
  return (pressed ? "press " : "release ") + name;
}

void scheduleScript(const std::vector<ScriptEvent>& events, KeyInput& keys,
                    ScriptRecorder& recorder) {
  auto& m = platform::machine();
  const auto now = [] { return platform::machine().clock().nowUs(); };
  for (const ScriptEvent& e : events) {
    switch (e.verb) {
      case ScriptEvent::Verb::Press:
        m.clock().schedule(e.atUs,
                           [&keys, key = e.key, typed = e.typed] { keys.press(*key, typed); });
        break;
      case ScriptEvent::Verb::Release:
        m.clock().schedule(e.atUs, [&keys, key = e.key] { keys.release(*key); });
        break;
      case ScriptEvent::Verb::Screenshot:
        m.clock().schedule(e.atUs, [&recorder, now, file = e.file] {
          recorder.record(now(), "screenshot " + file);
          takeScreenshot(file);
        });
        break;
      case ScriptEvent::Verb::Dump:
        m.clock().schedule(e.atUs, [&recorder, now, file = e.file] {
          recorder.record(now(), "dump " + file);
          writeStateDump(file, platform::RunEnded{platform::Ending::Running, 0, 0, {}});
        });
        break;
      case ScriptEvent::Verb::End:
        m.clock().schedule(e.atUs, [&recorder, now] {
          recorder.record(now(), "end");
          throw platform::RunEnded{platform::Ending::ScriptEnd, 0, 0, {}};
        });
        break;
    }
  }
}

// What a replay needs besides the script: the time of day, the cards that differ from the
// defaults, the host's own BLASTER and the program's arguments.
std::string replayOptions(const platform::MachineConfig& config, const HostOptions& options) {
  const int64_t seconds = config.startTimeOfDayUs / 1000000;
  char text[96];
  std::snprintf(text, sizeof text, "--time-of-day %02d:%02d:%02d",
                static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60));
  std::string replay = text;
  const platform::MachineConfig defaults;
  if (!config.fmPresent) replay += " --fm=off";
  if (!config.soundBlasterPresent) replay += " --sb=off";
  if (config.soundBlasterPort != defaults.soundBlasterPort) {
    std::snprintf(text, sizeof text, " --sb-port %X", config.soundBlasterPort);
    replay += text;
  }
  if (config.soundBlasterIrq != defaults.soundBlasterIrq)
    replay += " --sb-irq " + std::to_string(config.soundBlasterIrq);
  if (config.soundBlasterDma != defaults.soundBlasterDma)
    replay += " --sb-dma " + std::to_string(config.soundBlasterDma);
  for (const auto& a : options.programArguments) replay += " " + a;
  if (const char* blaster = std::getenv("BLASTER"))
    replay += " (with BLASTER=\"" + std::string(blaster) + "\")";
  return replay;
}

int exitStatusOf(const platform::RunEnded& end) {
  switch (end.how) {
    case platform::Ending::TimeLimit:
      return kTimeLimitStatus;
    case platform::Ending::ScriptEnd:
      return 0;
    default:
      return end.exitCode;
  }
}

// Reads and parses the input script; the reason when it cannot be used.
std::optional<std::string> readScript(const std::string& file, std::vector<ScriptEvent>& script) {
  if (file.empty()) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return "the script " + file + " is no readable file";
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot read script " + file;
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return "cannot read script " + file;
  if (const auto why = parseInputScript(text.str(), script)) return file + ": " + *why;
  return std::nullopt;
}

// The time of day at start: the option's, else the host's own in realtime pacing.
int64_t startTimeOfDayUs(const HostOptions& options, platform::Pacing pacing) {
  if (options.timeOfDayUs) return *options.timeOfDayUs;
  if (pacing != platform::Pacing::Realtime) return platform::kNoonUs;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ((int64_t{local.tm_hour} * 60 + local.tm_min) * 60 + local.tm_sec) * 1000000;
}

// The machine as the options describe it, with what follows from the rest of them.
platform::MachineConfig machineConfigOf(const HostOptions& options, bool rendersSound,
                                        const volatile std::sig_atomic_t* stopSignal) {
  platform::MachineConfig config = options.machine;
  config.pacing = options.effectivePacing();
  config.commandLine = joined(options.programArguments);
  config.environment = dosEnvironment(options);
  // The chip's sound is rendered only when someone listens.
  if (rendersSound)
    config.oplSynth = options.oplName.empty() ? platform::defaultOplSynth() : options.oplName;
  config.startTimeOfDayUs = startTimeOfDayUs(options, config.pacing);
  config.writeMessage = writeHostMessage;
  config.stopSignal = stopSignal;
  return config;
}

void scheduleTimeLimit(const HostOptions& options) {
  const double maxSeconds =
      options.maxSeconds.value_or(options.headless ? kHeadlessDefaultMaxSeconds : 0);
  if (maxSeconds <= 0) return;
  platform::machine().clock().schedule(static_cast<int64_t>(maxSeconds * 1e6), [] {
    throw platform::RunEnded{platform::Ending::TimeLimit, kTimeLimitStatus, 0, {}};
  });
}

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

bool isFailure(const platform::RunEnded& end) {
  return end.how == platform::Ending::Trap || end.how == platform::Ending::Untrapped;
}

// What the player is shown once the window is closed: the final text screen on standard
// output, and after a failure one line on standard error.
void reportEnding(const platform::RunEnded& end, const std::string& screenText,
                  const std::string& dosFile, const std::filesystem::path& gameDir) {
  if (!screenText.empty()) {
    std::fputs(screenText.c_str(), stdout);
    std::fflush(stdout);
  }
  if (isFailure(end)) writeHostMessage(failureLine(end, dosFile, gameDir));
}

// The window and the audio device of a windowed run, and the two threads' mailboxes. The audio
// queue is fed on the machine thread, where the mix is made: SDL_QueueAudio locks the device
// itself, so it needs no thread of its own.
struct Presentation {
  PictureExchange pictures;
  InputMailbox input;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<MachineLink> link;
  std::unique_ptr<SdlAudio> audio;
};

std::optional<std::string> openPresentation(const HostOptions& options, platform::Machine& m,
                                            KeyInput& keys, Presentation& shown) {
  if (options.headless) return std::nullopt;
  // Without a display the video library would choose a driver that shows nothing, and the
  // run would go on unseen.
  const auto isSet = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER"))
    return std::string(
        "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); for a run without a "
        "window, use --headless");
  shown.window = std::make_unique<SdlWindow>(options, shown.input, shown.pictures);
  if (const std::string why = shown.window->open(); !why.empty()) return why + " (try --headless)";
  SdlWindow* window = shown.window.get();
  shown.link =
      std::make_unique<MachineLink>(shown.pictures, shown.input, keys, captureDirOf(options),
                                    [window] { window->notifyPicture(); });
  shown.link->attachTo(m);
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
  if (shown.audio) m.mixer().addSink(shown.audio.get());
  return std::nullopt;
}

void closePresentation(platform::Machine& m, Presentation& shown) {
  // Recordings started by hotkeys end where the run ended, in machine time.
  if (shown.link) shown.link->finishCaptures();
  MachineLink::detachFrom(m);
  if (shown.audio) m.mixer().removeSink(shown.audio.get());
  shown.audio.reset();
  shown.link.reset();
  shown.window.reset();
}

platform::RunEnded runToTheEnd() {
  try {
    runProgram();
  } catch (const platform::RunEnded& ending) {
    return ending;
  }
  return platform::RunEnded{platform::Ending::Running, 0, 0, {}};
}

// In a window the machine runs on a thread of its own while this one, which owns SDL, takes
// events and shows pictures; the machine never waits for the display.
platform::RunEnded runWindowed(SdlWindow& window) {
  platform::RunEnded end{platform::Ending::Running, 0, 0, {}};
  std::exception_ptr failure;
  std::thread machineThread([&] {
    try {
      end = runToTheEnd();
    } catch (...) {
      failure = std::current_exception();
    }
    window.notifyEnded();
  });
  window.showUntilEnded();
  machineThread.join();
  if (failure) std::rethrow_exception(failure);
  return end;
}

}  // namespace

int runBlimz(const std::vector<std::string>& args) {
  HostOptions options;
  std::vector<OptionSetting> inForce;
  if (const auto why = loadHostOptions(args, options, inForce)) return fail(*why);
  if (options.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("blimz %s\n", BLIMZ_VERSION);
    return 0;
  }
  if (options.printConfig) {
    std::fputs(printedConfig(inForce).c_str(), stdout);
    return 0;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(options.machine.gameDir, ec))
    return fail("no game directory " + options.machine.gameDir.string());
  InstanceLock lock;
  if (const auto why = lock.take(options.machine.gameDir)) return fail(*why);
  // Before the window and audio libraries start, so that they leave these signals to us.
  const volatile std::sig_atomic_t* stopSignal = catchStopSignals();
  std::vector<ScriptEvent> script;
  if (const auto why = readScript(options.scriptFile, script)) return fail(*why);
  RunOutputs outputs;
  if (const auto why = outputs.open(options)) return fail(*why);
  const platform::MachineConfig config =
      machineConfigOf(options, !options.headless || outputs.capturesAudio(), stopSignal);
  ScriptRecorder recorder;
  if (!options.recordScriptFile.empty()) {
    const std::string why = recorder.open(options.recordScriptFile, replayOptions(config, options));
    if (!why.empty()) return fail(why);
  }

  auto& m = platform::createMachine(config);
  Launcher launcher;
  m.setProgramStarter(&launcher);
  KeyInput keys;
  if (!options.recordScriptFile.empty()) {
    keys.setListener([&recorder](const KeyInfo& key, bool pressed, char typed) {
      recorder.record(platform::machine().clock().nowUs(), keyEventText(key, pressed, typed));
    });
  }
  Presentation shown;
  if (const auto why = openPresentation(options, m, keys, shown)) return fail(*why);
  outputs.attach(m);
  scheduleScript(script, keys, recorder);
  scheduleTimeLimit(options);

  const platform::RunEnded end = shown.window ? runWindowed(*shown.window) : runToTheEnd();
  // A closed window or a signal is the last input of the session.
  if (end.how == platform::Ending::HostQuit) recorder.record(m.clock().nowUs(), "end");
  bool complete = recorder.finish();
  if (!complete) writeHostMessage("writing " + options.recordScriptFile + " failed");
  complete = outputs.finish(m, end) && complete;
  const std::string screenText = endsOnTextScreen(end, m.vga()) ? textScreenLines(m.vga()) : "";
  const std::string dosFile = m.files().lastFileName();
  if (shown.window && isFailure(end))
    shown.window->holdFinalScreen(options.exitWaitSeconds, stopSignal);
  closePresentation(m, shown);
  platform::destroyMachine();
  reportEnding(end, screenText, dosFile, options.machine.gameDir);
  if (end.how == platform::Ending::Launch && launcher.plan()) {
    // The window, the audio device and every file are closed: the game takes over this process.
    const std::string why = execLaunch(*launcher.plan());
    writeHostMessage("cannot start " + end.launched + ": " + why);
    return kCannotLaunchStatus;
  }
  const int status = exitStatusOf(end);
  // Status 74 tells a caller that an output it asked for is incomplete (said above).
  return status == 0 && !complete ? kIncompleteOutputStatus : status;
}

}  // namespace host
