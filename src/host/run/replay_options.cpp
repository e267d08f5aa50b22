// What a replay needs besides the script.
#include "host/run/replay_options.h"

#include <cstdio>
#include <cstdlib>

namespace host {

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

}  // namespace host
