// The host options, one entry each, in the order --help lists them: the run and its outputs
// here, the simulated PC's cards and the window in their own files.
#include "host/run/option_table.h"

#include <vector>

#include "host/run/option_values.h"

namespace host {
namespace {

// --max-seconds: from a millisecond to a billion seconds, which machine time holds easily.
constexpr double kShortestMaxSeconds = 0.001;
// In microseconds the longest limit is 1e15, far below what an int64_t holds (about 9.2e18), so
// the multiplication by 1e6 in scheduleTimeLimit cannot overflow.
constexpr double kLongestMaxSeconds = 1e9;

using O = HostOptions;
using V = const std::string&;

// --realtime and --fast share the one optional field, so the two can never both be in force: the
// last one switched on wins. The return value says only whether the text was a proper on or off,
// not whether the pacing changed.
bool setPacing(O& o, platform::Pacing pacing, V v) {
  const auto on = onOffValue(v);
  if (on && *on) o.pacing = pacing;
  // Switching a pacing off withdraws only that pacing. After --fast, realtime=off leaves Fast in
  // place; after --realtime, it clears the field, and the default for a window or a headless run
  // applies again. It never selects the opposite pacing.
  if (on && !*on && o.pacing == pacing) o.pacing.reset();
  return on.has_value();
}

// A window run is realtime and a headless one fast unless one of the two is set.
std::string pacingText(const O& o, platform::Pacing pacing) {
  // Once a pacing is set, both options have a text: with Fast, "fast" gives on and "realtime"
  // gives off. Reading the two back in either order ends at Fast again, because setPacing ignores
  // an off for the pacing that is not set. With nothing set the text is empty, which stands for
  // the default.
  return o.pacing ? onOffText(*o.pacing == pacing) : "";
}

// Zero lies below the shortest limit, so it is not a way to ask for no limit; in maxSecondsOf a 0
// arises only when the option is unset and the run has a window.
bool setMaxSeconds(O& o, V v) {
  // Parsed into a local first, so that a refused value leaves the optional as it was and an unset
  // limit still falls back to its default.
  double seconds = 0;
  if (!setNumber(seconds, v, kShortestMaxSeconds, kLongestMaxSeconds)) return false;
  o.maxSeconds = seconds;
  return true;
}

// name, value, default, allowed, set in, replay, help, set, in force
const HostOptionDef kRunOptions[] = {
    {"game-dir", "DIR", "the current directory", "a directory", SetIn::Anywhere, Replay::ReplaySets,
     "the game directory",
     [](O& o, V v) {
       o.machine.gameDir = v;
       // Only an empty name is refused here; whether the directory exists is not looked at.
       return !v.empty();
     },
     [](const O& o) { return o.machine.gameDir.string(); }},
    {"headless", "", "off", "on, off", SetIn::Anywhere, Replay::ReplaySets,
     "no window and no audio device; fast pacing unless --realtime",
     [](O& o, V v) { return setOnOff(o.headless, v); },
     [](const O& o) { return onOffText(o.headless); }},
    {"realtime", "", "on in a window", "on, off", SetIn::Anywhere, Replay::NoEffect,
     "keep machine time with the host clock",
     [](O& o, V v) { return setPacing(o, platform::Pacing::Realtime, v); },
     [](const O& o) { return pacingText(o, platform::Pacing::Realtime); }},
    {"fast", "", "on headless", "on, off", SetIn::Anywhere, Replay::NoEffect,
     "run as fast as possible", [](O& o, V v) { return setPacing(o, platform::Pacing::Fast, v); },
     [](const O& o) { return pacingText(o, platform::Pacing::Fast); }},
    {"exact-time", "", "off", "on, off", SetIn::Anywhere, Replay::NoEffect,
     "no idle skipping (slow; shows that skipping changes nothing)",
     [](O& o, V v) { return setOnOff(o.machine.exactTime, v); },
     [](const O& o) { return onOffText(o.machine.exactTime); }},
    {"script", "FILE", "none", "a readable file", SetIn::Anywhere, Replay::ReplaySets,
     "input script: \"<ms|+ms> press|release|tap|type|screenshot|dump|end [arg]\"",
     [](O& o, V v) { return setName(o.scriptFile, v); }, [](const O& o) { return o.scriptFile; }},
    {"max-seconds", "N", "600 headless, none in a window", "0.001 to 1e9", SetIn::Anywhere,
     Replay::NoEffect, "end after N seconds of machine time", setMaxSeconds,
     [](const O& o) { return o.maxSeconds ? numberText(*o.maxSeconds) : ""; }},
    {"dump-state", "FILE", "none", "a file name", SetIn::Anywhere, Replay::NoEffect,
     "write the state dump (JSON) when the run ends",
     [](O& o, V v) { return setName(o.dumpStateFile, v); },
     [](const O& o) { return o.dumpStateFile; }},
    {"screenshot", "FILE", "none", "a file name", SetIn::Anywhere, Replay::NoEffect,
     "write the shown picture as PNG when the run ends",
     [](O& o, V v) { return setName(o.screenshotFile, v); },
     [](const O& o) { return o.screenshotFile; }},
    {"trace-ports", "FILE", "none", "a file name", SetIn::Anywhere, Replay::NoEffect,
     "write every port access: \"<us> <R|W> <port> <value>\"",
     [](O& o, V v) { return setName(o.tracePortsFile, v); },
     [](const O& o) { return o.tracePortsFile; }},
    {"capture-audio", "FILE", "none", "a file name", SetIn::Anywhere, Replay::NoEffect,
     "write the mixed audio as a WAV file",
     [](O& o, V v) { return setName(o.captureAudioFile, v); },
     [](const O& o) { return o.captureAudioFile; }},
    {"capture-opl", "FILE", "none", "a file name", SetIn::Anywhere, Replay::NoEffect,
     "write the OPL register stream as a DRO 2.0 file",
     [](O& o, V v) { return setName(o.captureOplFile, v); },
     [](const O& o) { return o.captureOplFile; }},
    {"record-script", "FILE", "none", "a file name", SetIn::Anywhere, Replay::NoEffect,
     "write every input of the run as an input script that replays it",
     [](O& o, V v) { return setName(o.recordScriptFile, v); },
     [](const O& o) { return o.recordScriptFile; }},
};

// Kept apart from the run options so that these come last in the list, after the machine and
// window groups. The entries that make the program print something and exit, and the one naming a
// further configuration file, are for the command line only; verbose may be set anywhere.
const HostOptionDef kGeneralOptions[] = {
    {"verbose", "", "off", "on, off", SetIn::Anywhere, Replay::NoEffect,
     "diagnostics on standard error", [](O& o, V v) { return setOnOff(o.machine.verbose, v); },
     [](const O& o) { return onOffText(o.machine.verbose); }},
    {"config", "FILE", "none", "a readable file", SetIn::CommandLineOnly, Replay::NoEffect,
     "one more configuration file (below)", [](O& o, V v) { return setName(o.configFile, v); },
     [](const O& o) { return o.configFile; }},
    {"print-config", "", "off", "on, off", SetIn::CommandLineOnly, Replay::NoEffect,
     "print every option in force and where it came from, then exit",
     [](O& o, V v) { return setOnOff(o.printConfig, v); },
     [](const O& o) { return onOffText(o.printConfig); }},
    {"help", "", "off", "on, off", SetIn::CommandLineOnly, Replay::NoEffect, "this text, then exit",
     [](O& o, V v) { return setOnOff(o.help, v); }, [](const O& o) { return onOffText(o.help); }},
    {"version", "", "off", "on, off", SetIn::CommandLineOnly, Replay::NoEffect,
     "the version, then exit", [](O& o, V v) { return setOnOff(o.version, v); },
     [](const O& o) { return onOffText(o.version); }},
};

// Joins the four groups in the order --help shows them: run, machine, window, general. Entries are
// copied, which is cheap and sound because they hold only views of string literals, enum values
// and plain function pointers; a setter or getter must therefore stay a lambda without captures or
// a free function.
std::vector<HostOptionDef> allOptions() {
  std::vector<HostOptionDef> all(std::begin(kRunOptions), std::end(kRunOptions));
  // The spans refer to arrays with static storage, so they remain valid after the calls that
  // returned them. A new group needs its place in this list, otherwise its options are neither
  // found nor listed.
  for (const auto group : {machineOptionEntries(), windowOptionEntries()})
    all.insert(all.end(), group.begin(), group.end());
  all.insert(all.end(), std::begin(kGeneralOptions), std::end(kGeneralOptions));
  return all;
}

}  // namespace

std::span<const HostOptionDef> hostOptionTable() {
  // Built at the first call and kept until the program exits. Since the vector is never changed
  // afterwards, the span returned here and the pointers from findHostOption stay valid between
  // calls.
  static const std::vector<HostOptionDef> kTable = allOptions();
  return kTable;
}

// The name must match exactly, including case. Names have to be unique across all groups: with a
// duplicate, the entry listed first would hide the later one. A plain scan is enough for a table
// this short.
const HostOptionDef* findHostOption(std::string_view name) {
  for (const HostOptionDef& option : hostOptionTable())
    if (option.name == name) return &option;
  // An unknown name is an ordinary result, so callers must check the pointer before using the
  // entry.
  return nullptr;
}

}  // namespace host
