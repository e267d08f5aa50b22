// Parsing of the host options: every argument beginning with "--" is ours, all the
// others belong to the simulated program. What each option is and does is its entry in
// the option table.
#include "host/run/host_options.h"

#include <algorithm>

#include "common/shown_text.h"
#include "host/run/option_table.h"
#include "host/run/option_values.h"

namespace host {

// Turns arguments into changes to HostOptions in two steps: the command line is first split into
// settings and program arguments, then each setting is looked up in the option table and handed to
// that entry's setter. Settings from a configuration file go through the same second step, with
// fromFile changing what is allowed and how names are shown. Failure comes back as a one-line
// reason, success as nothing.
std::vector<std::string> hostOptionNames() {
  std::vector<std::string> names;
  for (const HostOptionDef& option : hostOptionTable()) names.emplace_back(option.name);
  std::sort(names.begin(), names.end());
  return names;
}

// settingKey names the same two options, so a new repeatable option has to be added in both
// places.
bool givenManyTimes(const std::string& name) { return name == "map-key" || name == "map-pad"; }

std::string settingKey(const OptionSetting& setting) {
  const std::string value = setting.value.value_or("");
  if (setting.name == "map-key") return setting.name + " " + mappedKeyName(value);
  if (setting.name == "map-pad") return setting.name + " " + mappedControlName(value);
  return setting.name;
}

std::optional<std::string> applyHostOption(const OptionSetting& setting, HostOptions& o,
                                           bool fromFile) {
  const HostOptionDef* option = findHostOption(setting.name);
  // Checked before the value, so such an option is refused in a file whatever it is set to.
  if (fromFile && option && option->setIn == SetIn::CommandLineOnly)
    return setting.name + " belongs on the command line";
  const std::string shown = shownText(fromFile ? setting.name : "--" + setting.name);
  if (!option) return "unknown host option " + shown + " (see --help)";
  if (option->isFlag()) {
    // A bare flag is on; "--name=off" (and "name = off" in a file) undoes one.
    const std::string value = setting.value.value_or("on");
    if (!onOffValue(value)) return shown + " is on or off, not '" + shownText(value) + "'";
    // The value has just passed onOffValue, so the setter's result is not looked at.
    option->set(o, value);
    return std::nullopt;
  }
  if (!setting.value) return shown + " needs a value";
  if (!option->set(o, *setting.value))
    return "unusable value for " + shown + ": '" + shownText(*setting.value) + "'";
  return std::nullopt;
}

std::optional<std::string> splitCommandLine(const std::vector<std::string>& args,
                                            std::vector<OptionSetting>& settings,
                                            std::vector<std::string>& programArguments) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      programArguments.push_back(arg);
      continue;
    }
    const size_t eq = arg.find('=');
    // For "--scale=2" eq is 7, so the name is the 5 characters from index 2 and the value is "2".
    // "--scale=" gives an empty value, which is not the same as none.
    OptionSetting setting{arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2),
                          std::nullopt, kCommandLine};
    const HostOptionDef* option = findHostOption(setting.name);
    if (eq != std::string::npos) {
      setting.value = arg.substr(eq + 1);
    } else if (option && !option->isFlag()) {
      // A valued option takes the next argument as its value.
      if (i + 1 >= args.size()) return shownText(arg) + " needs a value";
      // The next argument is taken whatever it looks like, even with leading dashes. A flag takes
      // none: in "--fullscreen off" the "off" goes to the program.
      setting.value = args[++i];
    } else if (!option) {
      // Without "=" there is no telling whether the next argument is this option's value, so
      // splitting stops here. An unknown name with "=" passes and is refused by applyHostOption.
      return "unknown host option " + shownText(arg) + " (see --help)";
    }
    settings.push_back(setting);
  }
  return std::nullopt;
}

std::optional<std::string> parseHostOptions(const std::vector<std::string>& args, HostOptions& o) {
  std::vector<OptionSetting> settings;
  // The whole line is split before any option is set. Settings then apply in the order given, and
  // those before a bad one stay applied in `o`.
  if (auto why = splitCommandLine(args, settings, o.programArguments)) return why;
  for (const OptionSetting& setting : settings)
    if (auto why = applyHostOption(setting, o, false)) return why;
  return std::nullopt;
}

}  // namespace host
