// The host options of `blimz` and the program arguments that follow them.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/input/key_mapping.h"
#include "host/input/keyboard_layout.h"
#include "host/run/window_choices.h"
#include "platform/machine.h"

namespace host {

// The window's largest whole scale (5120x3840 at 4:3).
constexpr int32_t kLargestScale = 16;

struct HostOptions {
  // What the simulated PC is built from: the game directory, the cards and their settings
  // (the platform's defaults), the game command and the diagnostics switch. The runner adds
  // what follows from the rest (pacing, command line, environment, time of day, FM rendering).
  platform::MachineConfig machine;
  bool headless = false;
  std::optional<platform::Pacing> pacing;
  std::string scriptFile;
  std::optional<double> maxSeconds;
  double exitWaitSeconds = 10;  // how long a window keeps a failure's final screen
  std::string dumpStateFile;
  std::string screenshotFile;
  std::string tracePortsFile;
  std::string captureAudioFile;
  std::string captureOplFile;
  std::string recordScriptFile;
  std::string oplName;
  std::optional<int64_t> timeOfDayUs;
  int scale = 0;  // 0: as large as fits (scaleThatFits)
  bool fullscreen = false;
  bool aspect = true;
  Scaling scaling = Scaling::Sharp;
  Renderer renderer = Renderer::Auto;
  bool vsync = true;
  int volume = 100;        // the window's sound, 0 to 100 (never the simulated PC's)
  std::string captureDir;  // empty: the default under the user's data folder
  KeyboardLayout keyboardLayout = KeyboardLayout::Host;
  KeyMapping keyMapping;  // the window's host keys and pad controls onto PC keys
  std::string configFile;
  bool printConfig = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> programArguments;
  // Not an option: the runner plays the installed demo set (the window's title says so).
  bool demoData = false;
  // Not options: a configuration file or the command line set the scale / full screen, which
  // then win over what the window remembers of the last run.
  bool scaleSet = false;
  bool fullscreenSet = false;

  platform::Pacing effectivePacing() const {
    return pacing.value_or(headless ? platform::Pacing::Fast : platform::Pacing::Realtime);
  }
};

// One host option as given: its name without the dashes, its value (none for a bare flag)
// and where it came from ("the command line", "FILE:LINE").
struct OptionSetting {
  std::string name;
  std::optional<std::string> value;
  std::string origin;
};
inline const char* const kCommandLine = "the command line";

// Parses the arguments after the program name; on failure returns a one-line reason.
std::optional<std::string> parseHostOptions(const std::vector<std::string>& args,
                                            HostOptions& options);

// The command line as host option settings and the program's own arguments.
std::optional<std::string> splitCommandLine(const std::vector<std::string>& args,
                                            std::vector<OptionSetting>& settings,
                                            std::vector<std::string>& programArguments);
// Sets one option; the reason when it cannot be. A configuration file may not hold
// --config, --print-config, --help or --version.
std::optional<std::string> applyHostOption(const OptionSetting& setting, HostOptions& options,
                                           bool fromFile);
// Every host option's name without its dashes, sorted.
std::vector<std::string> hostOptionNames();
// What one setting sets: the option's name, and for an option given many times, one for each
// key or control (map-key, map-pad), the name of that too ("map-key W").
std::string settingKey(const OptionSetting& setting);
bool givenManyTimes(const std::string& name);

// The folder of the hotkeys' captures: --capture-dir, else the default under the user's data
// folder.
std::filesystem::path captureDirOf(const HostOptions& options);

}  // namespace host
