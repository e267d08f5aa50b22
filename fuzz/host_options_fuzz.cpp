// Fuzz target: any text as a configuration file, its settings applied as the options in
// force, and the same bytes cut at NUL into command-line arguments.
#include <string>
#include <vector>

#include "host/run/config_files.h"
#include "host/run/host_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<host::OptionSetting> settings;
  if (!host::parseConfigText(text, "fuzz.conf", settings)) {
    host::HostOptions options;
    for (const auto& setting : settings)
      if (host::applyHostOption(setting, options, true)) break;
  }
  std::vector<std::string> args;
  size_t start = 0;
  for (size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', start)) {
    args.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  args.push_back(text.substr(start));
  host::HostOptions options;
  host::parseHostOptions(args, options);
  return 0;
}
