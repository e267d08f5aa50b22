// The host options of `blimz` and the program arguments that follow them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine_clock.h"

namespace host {

struct HostOptions {
  std::string gameDir = ".";
  bool headless = false;
  std::optional<platform::Pacing> pacing;
  std::string scriptFile;
  std::optional<double> maxSeconds;
  std::string dumpStateFile;
  std::string screenshotFile;
  std::string tracePortsFile;
  std::string captureAudioFile;
  std::string captureOplFile;
  bool fm = true;
  std::string oplName;
  bool soundBlaster = true;
  uint16_t soundBlasterPort = 0x220;  // the card's settings
  int soundBlasterIrq = 7;
  int soundBlasterDma = 1;
  std::optional<int64_t> timeOfDayUs;
  std::string gameCommand;
  int scale = 0;  // 0: as large as fits
  bool fullscreen = false;
  bool aspect = true;
  bool verbose = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> programArguments;

  platform::Pacing effectivePacing() const {
    return pacing.value_or(headless ? platform::Pacing::Fast : platform::Pacing::Realtime);
  }
};

// Parses the arguments after the program name; on failure returns a one-line reason.
std::optional<std::string> parseHostOptions(const std::vector<std::string>& args, HostOptions& options);

std::string helpText();

}  // namespace host
