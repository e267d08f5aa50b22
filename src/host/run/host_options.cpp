// Parsing of the host options: every argument beginning with "--" is ours, all the
// others belong to the simulated program.
#include "host/run/host_options.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "host/run/launch.h"
#include "platform/opl_synth.h"

namespace host {
namespace {

// --max-seconds: from a millisecond to a billion seconds, which machine time holds easily.
constexpr double kShortestMaxSeconds = 0.001;
constexpr double kLongestMaxSeconds = 1e9;
// --exit-wait: up to a day.
constexpr double kLongestExitWaitSeconds = 86400;

bool parseOnOff(const std::string& value, bool& out) {
  if (value == "on") return out = true, true;
  if (value == "off") return out = false, true;
  return false;
}

bool parseTimeOfDay(const std::string& text, int64_t& us) {
  unsigned h = 0, m = 0, s = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%2u:%2u:%2u%c", &h, &m, &s, &tail) != 3 || h > 23 || m > 59 ||
      s > 59)
    return false;
  us = ((int64_t{h} * 60 + m) * 60 + s) * 1000000;
  return true;
}

// A whole number in the base given, or -1.
long parseWhole(const std::string& text, int base) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, base);
  return end == text.c_str() || *end || n < 0 ? -1 : n;
}

}  // namespace

namespace {

using Setter = std::function<bool(const std::string&)>;
using FlagSetter = std::function<void(bool)>;

// Every host option, bound to the options record it sets.
struct OptionTable {
  std::map<std::string, Setter> valued;
  std::map<std::string, FlagSetter> flags;
};

OptionTable optionTable(HostOptions& o) {
  // Options taking a value (as "--name VALUE" or "--name=VALUE").
  std::map<std::string, Setter> valued = {
      {"--game-dir",
       [&](const std::string& v) {
         o.machine.gameDir = v;
         return !v.empty();
       }},
      {"--script",
       [&](const std::string& v) {
         o.scriptFile = v;
         return !v.empty();
       }},
      {"--max-seconds",
       [&](const std::string& v) {
         char* end = nullptr;
         const double s = std::strtod(v.c_str(), &end);
         // A finite time that machine time in microseconds can hold.
         if (end == v.c_str() || *end || !(s >= kShortestMaxSeconds && s <= kLongestMaxSeconds))
           return false;
         o.maxSeconds = s;
         return true;
       }},
      {"--dump-state",
       [&](const std::string& v) {
         o.dumpStateFile = v;
         return !v.empty();
       }},
      {"--screenshot",
       [&](const std::string& v) {
         o.screenshotFile = v;
         return !v.empty();
       }},
      {"--trace-ports",
       [&](const std::string& v) {
         o.tracePortsFile = v;
         return !v.empty();
       }},
      {"--capture-audio",
       [&](const std::string& v) {
         o.captureAudioFile = v;
         return !v.empty();
       }},
      {"--capture-opl",
       [&](const std::string& v) {
         o.captureOplFile = v;
         return !v.empty();
       }},
      {"--config",
       [&](const std::string& v) {
         o.configFile = v;
         return !v.empty();
       }},
      {"--record-script",
       [&](const std::string& v) {
         o.recordScriptFile = v;
         return !v.empty();
       }},
      {"--fm", [&](const std::string& v) { return parseOnOff(v, o.machine.fmPresent); }},
      {"--opl",
       [&](const std::string& v) {
         o.oplName = v;
         return platform::hasOplSynth(v);
       }},
      {"--sb", [&](const std::string& v) { return parseOnOff(v, o.machine.soundBlasterPresent); }},
      {"--sb-port",
       [&](const std::string& v) {
         // A card's jumper settings: 0x210 to 0x280 in steps of 0x10.
         const long port = parseWhole(v, 16);
         if (port < 0x210 || port > 0x280 || port % 0x10) return false;
         o.machine.soundBlasterPort = static_cast<uint16_t>(port);
         return true;
       }},
      {"--sb-irq",
       [&](const std::string& v) {
         const long irq = parseWhole(v, 10);
         if (irq < 2 || irq > 15) return false;
         o.machine.soundBlasterIrq = static_cast<int>(irq);
         return true;
       }},
      {"--sb-dma",
       [&](const std::string& v) {
         // The DSP's 8-bit transfers use a channel of the first DMA controller.
         const long channel = parseWhole(v, 10);
         if (channel < 0 || channel > 3) return false;
         o.machine.soundBlasterDma = static_cast<int>(channel);
         return true;
       }},
      {"--time-of-day",
       [&](const std::string& v) {
         int64_t us = 0;
         if (!parseTimeOfDay(v, us)) return false;
         o.timeOfDayUs = us;
         return true;
       }},
      {"--game-command",
       [&](const std::string& v) {
         o.machine.gameCommand = v;
         return splitCommandWords(v).has_value();
       }},
      {"--exit-wait",
       [&](const std::string& v) {
         char* end = nullptr;
         const double s = std::strtod(v.c_str(), &end);
         if (end == v.c_str() || *end || !(s >= 0 && s <= kLongestExitWaitSeconds)) return false;
         o.exitWaitSeconds = s;
         return true;
       }},
      {"--scale",
       [&](const std::string& v) {
         char* end = nullptr;
         const long n = std::strtol(v.c_str(), &end, 10);
         if (end == v.c_str() || *end || n < 1 || n > 16) return false;
         o.scale = static_cast<int>(n);
         return true;
       }},
      {"--aspect", [&](const std::string& v) { return parseOnOff(v, o.aspect); }},
      {"--vsync", [&](const std::string& v) { return parseOnOff(v, o.vsync); }},
      {"--scaling",
       [&](const std::string& v) {
         const std::map<std::string, Scaling> names = {{"sharp", Scaling::Sharp},
                                                       {"integer", Scaling::Integer},
                                                       {"nearest", Scaling::Nearest}};
         const auto it = names.find(v);
         if (it == names.end()) return false;
         o.scaling = it->second;
         return true;
       }},
      {"--renderer",
       [&](const std::string& v) {
         const std::map<std::string, Renderer> names = {
             {"auto", Renderer::Auto}, {"gpu", Renderer::Gpu}, {"software", Renderer::Software}};
         const auto it = names.find(v);
         if (it == names.end()) return false;
         o.renderer = it->second;
         return true;
       }},
      {"--capture-dir",
       [&](const std::string& v) {
         o.captureDir = v;
         return !v.empty();
       }},
  };
  // Options without a value; "--name=off" (and "name = off" in a file) undoes one.
  const auto pacing = [&](platform::Pacing p, bool on) {
    if (on) o.pacing = p;
    if (!on && o.pacing == p) o.pacing.reset();
  };
  std::map<std::string, FlagSetter> flags = {
      {"--headless", [&](bool on) { o.headless = on; }},
      {"--realtime", [&, pacing](bool on) { pacing(platform::Pacing::Realtime, on); }},
      {"--fast", [&, pacing](bool on) { pacing(platform::Pacing::Fast, on); }},
      {"--exact-time", [&](bool on) { o.machine.exactTime = on; }},
      {"--fullscreen", [&](bool on) { o.fullscreen = on; }},
      {"--verbose", [&](bool on) { o.machine.verbose = on; }},
      {"--print-config", [&](bool on) { o.printConfig = on; }},
      {"--help", [&](bool on) { o.help = on; }},
      {"--version", [&](bool on) { o.version = on; }},
  };
  return OptionTable{std::move(valued), std::move(flags)};
}

// Options that only make sense on the command line.
bool commandLineOnly(const std::string& name) {
  return name == "config" || name == "print-config" || name == "help" || name == "version";
}

}  // namespace

std::vector<std::string> hostOptionNames() {
  HostOptions scratch;
  const OptionTable table = optionTable(scratch);
  std::vector<std::string> names;
  for (const auto& [name, setter] : table.valued) names.push_back(name.substr(2));
  for (const auto& [name, setter] : table.flags) names.push_back(name.substr(2));
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> applyHostOption(const OptionSetting& setting, HostOptions& o,
                                           bool fromFile) {
  if (fromFile && commandLineOnly(setting.name))
    return setting.name + " belongs on the command line";
  const OptionTable table = optionTable(o);
  const std::string name = "--" + setting.name;
  const std::string shown = fromFile ? setting.name : name;
  if (const auto f = table.flags.find(name); f != table.flags.end()) {
    bool on = true;
    if (setting.value && !parseOnOff(*setting.value, on))
      return shown + " is on or off, not '" + *setting.value + "'";
    f->second(on);
    return std::nullopt;
  }
  const auto v = table.valued.find(name);
  if (v == table.valued.end()) return "unknown host option " + shown + " (see --help)";
  if (!setting.value) return shown + " needs a value";
  if (!v->second(*setting.value))
    return "unusable value for " + shown + ": '" + *setting.value + "'";
  return std::nullopt;
}

std::optional<std::string> splitCommandLine(const std::vector<std::string>& args,
                                            std::vector<OptionSetting>& settings,
                                            std::vector<std::string>& programArguments) {
  HostOptions scratch;
  const OptionTable table = optionTable(scratch);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      programArguments.push_back(arg);
      continue;
    }
    const size_t eq = arg.find('=');
    OptionSetting setting{arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2),
                          std::nullopt, kCommandLine};
    if (eq != std::string::npos) {
      setting.value = arg.substr(eq + 1);
    } else if (table.valued.count("--" + setting.name)) {
      // A valued option takes the next argument as its value.
      if (i + 1 >= args.size()) return arg + " needs a value";
      setting.value = args[++i];
    } else if (!table.flags.count("--" + setting.name)) {
      return "unknown host option " + arg + " (see --help)";
    }
    settings.push_back(setting);
  }
  return std::nullopt;
}

std::optional<std::string> parseHostOptions(const std::vector<std::string>& args, HostOptions& o) {
  std::vector<OptionSetting> settings;
  if (auto why = splitCommandLine(args, settings, o.programArguments)) return why;
  for (const OptionSetting& setting : settings)
    if (auto why = applyHostOption(setting, o, false)) return why;
  return std::nullopt;
}

std::string helpText() {
  std::string emulators = "\nFM synthesis emulators (--opl):\n";
  for (const auto& e : platform::oplSynths()) {
    emulators += "  " + e.name + std::string(24 - std::min<size_t>(22, e.name.size()), ' ') +
                 e.description + (e.name == platform::defaultOplSynth() ? " (default)" : "") + "\n";
  }
  return R"(usage: blimz [HOST OPTIONS] [PROGRAM ARGUMENTS]

Runs the Blimz Tobbles front end on a simulated PC. Arguments that do not begin
with "--" are the program's own command line (for example -SKIP7 or -NOSOUND).

  --game-dir DIR          the game directory (default: the current directory)
  --headless              no window and no audio device; fast pacing unless --realtime
  --realtime, --fast      keep machine time with the host clock, or run as fast as possible
  --exact-time            no idle skipping (slow; shows that skipping changes nothing)
  --script FILE           input script: "<ms|+ms> press|release|tap|type|screenshot|dump|end [arg]"
  --max-seconds N         end after N seconds of machine time, 0.001 to 1e9
                          (headless default 600)
  --dump-state FILE       write the state dump (JSON) when the run ends
  --screenshot FILE       write the shown picture as PNG when the run ends
  --trace-ports FILE      write every port access: "<us> <R|W> <port> <value>"
  --capture-audio FILE    write the mixed audio as a WAV file
  --capture-opl FILE      write the OPL register stream as a DRO 2.0 file
  --record-script FILE    write every input of the run as an input script that replays it
  --fm=on|off             an OPL2 chip is present (default on)
  --opl=NAME              the FM synthesis emulator (list below)
  --sb=on|off             a Sound Blaster is present (default on)
  --sb-port HEX, --sb-irq N, --sb-dma N
                          the card's base port, IRQ and 8-bit DMA channel (default 220, 7, 1)
  --time-of-day HH:MM:SS  the time of day at start
  --game-command CMD      how a DOS MAINGAME.EXE is started, for example 'dosbox {exe}':
                          words quoted as in a shell but never expanded; {exe} is the
                          program file, {dir} the game directory
                          (default: dosbox -exit {exe}, with dosbox on PATH)
  --scale N               window scale (default: as large as fits)
  --fullscreen            start in full screen (Alt+Enter toggles)
  --aspect=on|off         show 320x200 at 4:3 (default on)
  --scaling=sharp|integer|nearest
                          sharp (default): even pixels filling the window, one blended
                          edge each; integer: whole factors only, centred; nearest: plain
  --renderer=auto|gpu|software
                          how the window is drawn; auto takes software when the GPU path
                          would be emulated on the CPU
  --vsync=on|off          present in step with the display (default on); the machine
                          never waits for the display
  --capture-dir DIR       where hotkey screenshots and recordings go (default
                          $XDG_DATA_HOME/blimz/captures)
  --exit-wait SECONDS     in a window, how long the final screen of a failure stays up
                          unless a key other than a hotkey is pressed (default 10;
                          0: close at once)
  --verbose               diagnostics on standard error
  --config FILE           one more configuration file (below)
  --print-config          print every option in force and where it came from, then exit
  --help, --version

Configuration files hold the same options without their dashes, one "name = value"
a line, with # comments ("scale = 2", "fullscreen = on", "sb = off"). They are read
in this order, the later winning: $XDG_CONFIG_HOME/blimz/blimz.conf (default
~/.config/blimz/blimz.conf), blimz.conf in the game directory, --config FILE, and
last the command line. A bad line stops the run with status 2 and FILE:LINE: reason.

Playing: the arrow keys (either cluster) move in the menu and Space chooses; Enter
does nothing there. Esc jumps to "QUIT...". Any key ends the intro and the start-up
pause. HELP!!! and QUIT... leave the program; PLAY GAME saves user.cfg in the game
directory and starts MAINGAME.EXE; nothing else writes user.cfg.

Hotkeys in the window (never seen by the program): Alt+Enter full screen, Ctrl+F5
screenshot, Ctrl+F6 audio recording (WAV) on/off, Ctrl+F7 OPL recording (DRO) on/off.
Captures go to ~/.local/share/blimz/captures unless --capture-dir says otherwise.

Exit status: the program's own (0 for help, quit and the error trap), 1 after the report
of a failure no trap catches, 124 when --max-seconds ran out, 2 for unusable options, no
display or a game directory in use; 128 + the signal for SIGHUP, SIGINT and SIGTERM; 74
when an output could not be written whole; after a launch the started game's own, or 126
when its start failed at the last step.

The manual page blimz(6) tells the whole story: man 6 blimz.
)" + emulators;
}

}  // namespace host
