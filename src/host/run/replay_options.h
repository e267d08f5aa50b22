// The options a recorded script's replay needs besides the script itself.
#pragma once
#include <string>

#include "host/run/host_options.h"
#include "platform/machine.h"

namespace host {

// The time of day, the cards that differ from the defaults, the host's own BLASTER and the
// program's arguments, as the recorded script's first comment lists them.
std::string replayOptions(const platform::MachineConfig& config, const HostOptions& options);

}  // namespace host
