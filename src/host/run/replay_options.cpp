// What a replay needs besides the script: the options the table marks for the replay.
#include "host/run/replay_options.h"

#include <cstdlib>

#include "host/run/option_table.h"

namespace host {
namespace {

std::string asArgument(const HostOptionDef& option, const std::string& value) {
  return " --" + std::string(option.name) + (option.joinsValue() ? "=" : " ") + value;
}

}  // namespace

std::string replayOptions(const platform::MachineConfig& config, const HostOptions& options) {
  // The time of day the machine started at, which in realtime pacing is the host's.
  HostOptions used = options;
  used.timeOfDayUs = config.startTimeOfDayUs;
  const HostOptions defaults;
  std::string replay;
  for (const HostOptionDef& option : hostOptionTable())
    if (option.replay == Replay::Always) replay += asArgument(option, option.inForce(used));
  for (const HostOptionDef& option : hostOptionTable()) {
    const std::string value = option.inForce(used);
    if (option.replay == Replay::WhenChanged && value != option.inForce(defaults))
      replay += asArgument(option, value);
  }
  for (const auto& a : options.programArguments) replay += " " + a;
  if (const char* blaster = std::getenv("BLASTER"))
    replay += " (with BLASTER=\"" + std::string(blaster) + "\")";
  return replay.empty() ? replay : replay.substr(1);
}

}  // namespace host
