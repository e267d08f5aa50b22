// The DOS environment: the host's variables, and a BLASTER as a DOS emulator would set it
// when a card is present and the host sets none.
#include "host/run/dos_environment.h"

#include <cstdio>

#include "host/run/host_options.h"

extern char** environ;

namespace host {
namespace {

// BLASTER as a DOS emulator sets it for its card: "A220 I7 D1 T4" with the default settings.
std::string blasterOf(const HostOptions& options) {
  char text[32];
  const platform::MachineConfig& card = options.machine;
  std::snprintf(text, sizeof text, "A%X I%d D%d T4", card.soundBlasterPort, card.soundBlasterIrq,
                card.soundBlasterDma);
  return text;
}

}  // namespace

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

}  // namespace host
