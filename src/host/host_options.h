// The host options of `blimz` and the program arguments that follow them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/presenter.h"
#include "host/scaler.h"
#include "platform/machine.h"

namespace host {

struct HostOptions {
  // What the simulated PC is built from: the game directory, the cards and their settings
  // (the platform's defaults), the game command and the diagnostics switch. The runner adds
  // what follows from the rest (pacing, command line, environment, time of day, FM rendering).
  platform::MachineConfig machine;
  bool headless = false;
  std::optional<platform::Pacing> pacing;
  std::string scriptFile;
  std::optional<double> maxSeconds;
  std::string dumpStateFile;
  std::string screenshotFile;
  std::string tracePortsFile;
  std::string captureAudioFile;
  std::string captureOplFile;
  std::string recordScriptFile;
  std::string oplName;
  std::optional<int64_t> timeOfDayUs;
  int scale = 0;  // 0: as large as fits
  bool fullscreen = false;
  bool aspect = true;
  Scaling scaling = Scaling::Sharp;
  Renderer renderer = Renderer::Auto;
  std::string captureDir;  // empty: the default under the user's data folder
  bool help = false;
  bool version = false;
  std::vector<std::string> programArguments;

  platform::Pacing effectivePacing() const {
    return pacing.value_or(headless ? platform::Pacing::Fast : platform::Pacing::Realtime);
  }
};

// Parses the arguments after the program name; on failure returns a one-line reason.
std::optional<std::string> parseHostOptions(const std::vector<std::string>& args,
                                            HostOptions& options);

std::string helpText();

}  // namespace host
