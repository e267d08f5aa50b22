// The runner: builds the machine from the host options, connects window or files,
// runs the program and reports how it ended.
#include "host/runner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "driver/program_driver.h"
#include "host/host_options.h"
#include "host/dro_capture.h"
#include "host/input_script.h"
#include "host/messages.h"
#include "host/screenshot.h"
#include "host/sdl_audio.h"
#include "host/sdl_window.h"
#include "host/state_dump.h"
#include "host/wav_capture.h"
#include "platform/machine.h"
#include "platform/opl_synth.h"
#include "platform/program_control.h"

// Turns the command line into one run of the program and an exit status. Options, script and
// output files are checked first; then the machine is built, and the window, audio device and
// captures are attached to it by raw pointer. Script actions and the time limit are events on the
// machine's clock, and those that end the run throw platform::RunEnded, caught around
// runProgram(). Afterwards the final state is written out, the captures are detached and finished,
// and the devices are closed before the machine is destroyed. A run that ends in a launch then
// hands the process to another program.
extern char** environ;

namespace host {
namespace {

constexpr int kBadOptionsStatus = 2;
// Shared by the time limit's event and exitStatusOf; timeout(1) gives the same status when time
// runs out.
constexpr int kTimeLimitStatus = 124;
constexpr int kCannotLaunchStatus = 126;
constexpr double kHeadlessDefaultMaxSeconds = 600;

// Serves a missing game directory, an unreadable script or a window that will not open as well as
// bad options: all give the same status.
int fail(const std::string& why) {
  writeHostMessage(why);
  return kBadOptionsStatus;
}

// Single spaces and no quoting: a word that itself holds a space cannot be told from two words
// afterwards.
std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// BLASTER as a DOS emulator sets it for its card: "A220 I7 D1 T4" with the default settings.
std::string blasterOf(const HostOptions& options) {
  char text[32];
  // The port is written in hexadecimal and the rest in decimal, so port 544 becomes A220.
  std::snprintf(text, sizeof text, "A%X I%d D%d T4", options.soundBlasterPort, options.soundBlasterIrq,
                options.soundBlasterDma);
  return text;
}

}  // namespace

// The DOS environment: the host's variables, and a BLASTER as a DOS emulator would set it
// when a card is present and the host sets none.
std::map<std::string, std::string> dosEnvironment(const HostOptions& options) {
  std::map<std::string, std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    // The split is at the first '=', so A=b=c gives A the value b=c; an entry without one is
    // dropped.
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // Only the name counts: a BLASTER that the host sets to an empty value still keeps the generated
  // one out.
  if (!env.count("BLASTER") && options.soundBlaster) env["BLASTER"] = blasterOf(options);
  return env;
}

namespace {

void takeScreenshot(const std::string& path) {
  Picture picture;
  renderPicture(platform::machine().vga, picture);
  writePng(path, picture);
}

// Each lambda holds its own copy of the key or file name and looks the machine up when it fires,
// so none refers to this loop's event.
void scheduleScript(const std::vector<ScriptEvent>& events) {
  auto& m = platform::machine();
  for (const ScriptEvent& e : events) {
    switch (e.verb) {
      case ScriptEvent::Verb::Press:
        m.clock.schedule(e.atUs, [key = e.key] { platform::machine().keyboard.press(key); });
        break;
      case ScriptEvent::Verb::Release:
        m.clock.schedule(e.atUs, [key = e.key] { platform::machine().keyboard.release(key); });
        break;
      case ScriptEvent::Verb::Screenshot:
        m.clock.schedule(e.atUs, [file = e.file] { takeScreenshot(file); });
        break;
      case ScriptEvent::Verb::Dump:
        // The program is still going when a scripted dump is taken, hence Running in place of a
        // real ending.
        m.clock.schedule(e.atUs, [file = e.file] { writeStateDump(file, platform::RunEnded{platform::Ending::Running, 0, 0, {}}); });
        break;
      case ScriptEvent::Verb::End:
        // Thrown while runProgram() is advancing the clock and caught in runBlimz, so dumps and
        // captures are still written as after any other ending.
        m.clock.schedule(e.atUs, [] { throw platform::RunEnded{platform::Ending::ScriptEnd, 0, 0, {}}; });
        break;
    }
  }
}

// The script's end and a quit by the host give 0 whatever exitCode holds; endings not named here
// pass the program's own code on.
int exitStatusOf(const platform::RunEnded& end) {
  switch (end.how) {
    case platform::Ending::TimeLimit: return kTimeLimitStatus;
    case platform::Ending::ScriptEnd:
    case platform::Ending::HostQuit: return 0;
    default: return end.exitCode;
  }
}

}  // namespace

int runBlimz(const std::vector<std::string>& args) {
  HostOptions options;
  if (const auto why = parseHostOptions(args, options)) return fail(*why);
  if (options.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("blimz %s\n", BLIMZ_VERSION);
    return 0;
  }
  std::error_code ec;
  // With `ec` given, a failed lookup yields false instead of an exception, so it ends in the same
  // message as a path that is no directory.
  if (!std::filesystem::is_directory(options.gameDir, ec)) return fail("no game directory " + options.gameDir);

  std::vector<ScriptEvent> script;
  if (!options.scriptFile.empty()) {
    std::ifstream in(options.scriptFile, std::ios::binary);
    if (!in) return fail("cannot read script " + options.scriptFile);
    std::stringstream text;
    text << in.rdbuf();
    if (const auto why = parseInputScript(text.str(), script)) return fail(options.scriptFile + ": " + *why);
  }

  // The machine gets only the raw pointer, so this owner has to keep the file open until the run
  // is over. The early returns close it too.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, &std::fclose);
  if (!options.tracePortsFile.empty()) {
    trace.reset(std::fopen(options.tracePortsFile.c_str(), "w"));
    if (!trace) return fail("cannot write " + options.tracePortsFile);
  }

  std::unique_ptr<WavCapture> wav;
  if (!options.captureAudioFile.empty()) {
    wav = std::make_unique<WavCapture>();
    // Opened before the machine exists, so that a bad path is reported before the program has run
    // at all.
    if (const std::string why = wav->open(options.captureAudioFile); !why.empty()) return fail(why);
  }
  std::unique_ptr<DroCapture> dro;
  if (!options.captureOplFile.empty()) {
    dro = std::make_unique<DroCapture>();
    if (const std::string why = dro->open(options.captureOplFile); !why.empty()) return fail(why);
  }

  platform::MachineConfig config;
  config.pacing = options.effectivePacing();
  config.gameDir = options.gameDir;
  config.commandLine = joined(options.programArguments);
  config.environment = dosEnvironment(options);
  config.fmPresent = options.fm;
  // The chip's sound is rendered only when someone listens.
  if (!options.headless || wav)
    config.oplSynth = options.oplName.empty() ? platform::defaultOplSynth() : options.oplName;
  config.soundBlasterPresent = options.soundBlaster;
  config.soundBlasterPort = options.soundBlasterPort;
  config.soundBlasterIrq = options.soundBlasterIrq;
  config.soundBlasterDma = options.soundBlasterDma;
  config.verbose = options.verbose;
  config.writeMessage = writeHostMessage;
  config.gameCommand = options.gameCommand;
  // A given time wins, then the host's local time for a realtime run; with other pacing the
  // config's default stays, so the host's clock does not affect the run.
  if (options.timeOfDayUs) {
    config.startTimeOfDayUs = *options.timeOfDayUs;
  } else if (config.pacing == platform::Pacing::Realtime) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Microseconds since midnight: 13:05:09 is 47109 seconds, thus 47109000000. That exceeds 32
    // bits, so the sum starts from an int64_t.
    config.startTimeOfDayUs = ((int64_t{local.tm_hour} * 60 + local.tm_min) * 60 + local.tm_sec) * 1000000;
  }

  auto& m = platform::createMachine(config);
  if (trace) m.ports.setTrace(trace.get());
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<SdlAudio> audio;
  if (!options.headless) {
    window = std::make_unique<SdlWindow>(options);
    if (const std::string why = window->open(); !why.empty()) return fail(why + " (try --headless)");
    m.setHostLink(window.get());
    audio = std::make_unique<SdlAudio>();
    // Unlike a missing window, a missing audio device does not stop the run. Resetting the pointer
    // makes the later `if (audio)` steps pass it by.
    if (const std::string why = audio->open(); !why.empty()) {
      if (options.verbose) writeHostMessage(why + "; no sound");
      audio.reset();
    }
  }
  if (audio) m.mixer.addSink(audio.get());
  if (wav) m.mixer.addSink(wav.get());
  if (dro) m.opl2.addListener(dro.get());
  scheduleScript(script);
  // An explicit value wins, even 0, which sets no limit. Without one a headless run stops after
  // 600 seconds of machine time and a windowed run goes on.
  const double maxSeconds = options.maxSeconds.value_or(options.headless ? kHeadlessDefaultMaxSeconds : 0);
  if (maxSeconds > 0) {
    m.clock.schedule(static_cast<int64_t>(maxSeconds * 1e6),
                     [] { throw platform::RunEnded{platform::Ending::TimeLimit, kTimeLimitStatus, 0, {}}; });
  }

  // Copied from the exception, since it is needed long after the catch block. If runProgram()
  // simply returns, Running stays and the status is 0.
  platform::RunEnded end{platform::Ending::Running, 0, 0, {}};
  try {
    runProgram();
  } catch (const platform::RunEnded& ending) {
    end = ending;
  }
  // The dump and the picture read the machine, so both must come before destroyMachine().
  if (!options.dumpStateFile.empty()) writeStateDump(options.dumpStateFile, end);
  if (!options.screenshotFile.empty()) takeScreenshot(options.screenshotFile);
  // The captures end where the run ended, in machine time.
  m.mixer.advanceTo(m.clock.nowUs());
  if (wav) {
    // Detached before finish(), so that no more frames arrive once the file is completed. A failed
    // write is reported but leaves the exit status alone.
    m.mixer.removeSink(wav.get());
    if (!wav->finish()) writeHostMessage("writing " + options.captureAudioFile + " failed");
  }
  if (dro) {
    m.opl2.removeListener(dro.get());
    if (!dro->finish(m.clock.nowUs()))
      writeHostMessage("writing " + options.captureOplFile + " failed");
  }
  // The mixer holds a raw pointer to the sink, so it has to let go before the device is destroyed.
  if (audio) m.mixer.removeSink(audio.get());
  audio.reset();
  trace.reset();
  window.reset();
  std::optional<platform::LaunchPlan> launch;
  // The plan belongs to the machine and must be copied out before that is destroyed.
  if (end.how == platform::Ending::Launch) launch = platform::machine().launchPlan;
  platform::destroyMachine();
  if (launch) {
    // The window, the audio device and every file are closed: the game takes over this process.
    const std::string why = platform::execLaunch(*launch);
    // Reached only when execLaunch comes back, which means that the launch failed.
    writeHostMessage("cannot start " + end.launched + ": " + why);
    return kCannotLaunchStatus;
  }
  return exitStatusOf(end);
}

}  // namespace host
