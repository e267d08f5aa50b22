// The machine's configuration, its time limit and the run of the program on it.
#include "host/run/machine_setup.h"

#include <ctime>

#include "driver/program_driver.h"
#include "host/outputs/messages.h"
#include "host/run/dos_environment.h"
#include "host/run/end_report.h"
#include "platform/opl_synth.h"

namespace host {
namespace {

constexpr double kHeadlessDefaultMaxSeconds = 600;

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// The time of day at start: the option's, else the host's own in realtime pacing.
int64_t startTimeOfDayUs(const HostOptions& options, platform::Pacing pacing) {
  if (options.timeOfDayUs) return *options.timeOfDayUs;
  if (pacing != platform::Pacing::Realtime) return platform::kNoonUs;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ((int64_t{local.tm_hour} * 60 + local.tm_min) * 60 + local.tm_sec) * 1000000;
}

}  // namespace

platform::MachineConfig machineConfigOf(const HostOptions& options, bool rendersSound,
                                        const StopSignals& stop) {
  platform::MachineConfig config = options.machine;
  config.pacing = options.effectivePacing();
  config.commandLine = joined(options.programArguments);
  config.environment = dosEnvironment(options);
  // The chip's sound is rendered only when someone listens.
  if (rendersSound)
    config.oplSynth = options.oplName.empty() ? platform::defaultOplSynth() : options.oplName;
  config.startTimeOfDayUs = startTimeOfDayUs(options, config.pacing);
  config.writeMessage = writeHostMessage;
  config.stopSignal = stop.signal;
  config.stopWakeFd = stop.wakeFd;
  return config;
}

double maxSecondsOf(const HostOptions& options) {
  return options.maxSeconds.value_or(options.headless ? kHeadlessDefaultMaxSeconds : 0);
}

void scheduleTimeLimit(const HostOptions& options) {
  const double maxSeconds = maxSecondsOf(options);
  if (maxSeconds <= 0) return;
  // An end, so that it comes even inside an interrupt's stretch that never returns.
  platform::machine().clock().scheduleEnd(
      static_cast<int64_t>(maxSeconds * 1e6),
      platform::RunEnded{platform::Ending::TimeLimit, kTimeLimitStatus, 0, {}});
}

platform::RunEnded runToTheEnd() {
  try {
    runProgram();
  } catch (const platform::RunEnded& ending) {
    return ending;
  }
  return platform::RunEnded{platform::Ending::Running, 0, 0, {}};
}

}  // namespace host
