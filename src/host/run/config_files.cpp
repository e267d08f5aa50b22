// Reading and layering the configuration files. The format is small enough that a
// hand-written reader gives each bad line its number and reason, which the kept INI and
// program-option parsers do not.
#include "host/run/config_files.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "common/shown_text.h"
#include "host/run/host_input_file.h"
#include "host/run/option_table.h"

namespace host {
namespace {

constexpr const char* kConfigName = "blimz.conf";
constexpr const char* kDefault = kDefaultOrigin;
constexpr size_t kOriginColumn = 40;  // where --print-config writes where a value came from

std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

bool isOptionName(const std::string& name) {
  if (name.empty() || !std::islower(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::islower(static_cast<unsigned char>(c)) &&
        !std::isdigit(static_cast<unsigned char>(c)) && c != '-')
      return false;
  return true;
}

// One line of a configuration file as a setting; on a bad line, "WHERE: reason".
std::optional<std::string> parseConfigLine(const std::string& raw, const std::string& where,
                                           std::vector<OptionSetting>& settings) {
  const std::string line = trim(raw.substr(0, raw.find('#')));
  if (line.empty()) return std::nullopt;
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return where + ": expected name = value";
  OptionSetting setting{trim(line.substr(0, eq)), trim(line.substr(eq + 1)), where};
  if (!isOptionName(setting.name))
    return where + ": '" + shownText(setting.name) + "' is not an option name";
  if (setting.value->empty()) return where + ": " + setting.name + " needs a value";
  settings.push_back(setting);
  return std::nullopt;
}

// A missing file is no settings unless it was asked for by name; one that is no regular file
// or too large is refused before a line is read.
std::optional<std::string> readConfigFile(const std::filesystem::path& path, bool required,
                                          std::vector<OptionSetting>& settings) {
  const std::string file = shownText(path.string());
  int lineNumber = 0;
  std::vector<OptionSetting> read;
  const auto problem = readHostInputFile(path, [&](const std::string& line) {
    return parseConfigLine(line, file + ":" + std::to_string(++lineNumber), read);
  });
  if (!problem) {
    settings.insert(settings.end(), read.begin(), read.end());
    return std::nullopt;
  }
  using Kind = InputFileProblem::Kind;
  if (problem->kind == Kind::Missing && !required) return std::nullopt;
  if (problem->kind == Kind::BadLine) return problem->reason;
  return "configuration file " + file + " " + problem->reason;
}

std::optional<std::string> applyAll(const std::vector<OptionSetting>& settings,
                                    HostOptions& options,
                                    std::map<std::string, OptionSetting>& winners) {
  for (const OptionSetting& s : settings) {
    const bool fromFile = s.origin != kCommandLine;
    if (auto why = applyHostOption(s, options, fromFile))
      return fromFile ? s.origin + ": " + *why : *why;
    // "map-key = none" undoes the key mappings before it.
    if (s.name == "map-key" && s.value == "none")
      std::erase_if(winners, [](const auto& w) { return w.second.name == "map-key"; });
    winners[settingKey(s)] = s;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parseConfigText(const std::string& text, const std::string& file,
                                           std::vector<OptionSetting>& settings) {
  std::istringstream lines(text);
  std::string raw;
  int lineNumber = 0;
  const std::string shownFile = shownText(file);
  while (std::getline(lines, raw))
    if (auto why = parseConfigLine(raw, shownFile + ":" + std::to_string(++lineNumber), settings))
      return why;
  return std::nullopt;
}

std::filesystem::path userConfigPath() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "blimz" / kConfigName;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".config" / "blimz" / kConfigName;
  return {};
}

std::optional<std::string> loadHostOptions(const std::vector<std::string>& args,
                                           HostOptions& options,
                                           std::vector<OptionSetting>& inForce) {
  std::vector<OptionSetting> commandLine, user, extra, gameDir;
  std::vector<std::string> programArguments;
  if (auto why = splitCommandLine(args, commandLine, programArguments)) return why;
  // --config and the game directory come from the command line, then from what the
  // files before them say.
  HostOptions first;
  std::map<std::string, OptionSetting> unused;
  if (auto why = applyAll(commandLine, first, unused)) return why;
  if (first.help || first.version) {
    options = first;
    options.programArguments = programArguments;
    return std::nullopt;
  }
  if (const auto path = userConfigPath(); !path.empty())
    if (auto why = readConfigFile(path, false, user)) return why;
  if (!first.configFile.empty())
    if (auto why = readConfigFile(first.configFile, true, extra)) return why;
  HostOptions located;
  for (const auto* layer : {&user, &extra, &commandLine})
    if (auto why = applyAll(*layer, located, unused)) return why;
  if (auto why = readConfigFile(located.machine.gameDir / kConfigName, false, gameDir)) return why;
  for (const OptionSetting& s : gameDir)
    if (s.name == "game-dir")
      return s.origin + ": game-dir cannot be set in the game directory's own file";

  HostOptions result;
  std::map<std::string, OptionSetting> winners;
  for (const auto* layer : {&user, &gameDir, &extra, &commandLine})
    if (auto why = applyAll(*layer, result, winners)) return why;
  result.programArguments = programArguments;
  options = result;
  inForce.clear();
  for (const std::string& name : hostOptionNames()) {
    // An option given many times (map-key) has a winner for each key it sets.
    bool given = false;
    for (const auto& [key, setting] : winners) {
      if (setting.name != name) continue;
      inForce.push_back(setting);
      given = true;
    }
    if (!given) inForce.push_back(OptionSetting{name, std::nullopt, kDefault});
  }
  return std::nullopt;
}

namespace {

std::string configLine(std::string line, const std::string& origin) {
  line.resize(std::max<size_t>(line.size() + 1, kOriginColumn), ' ');
  return line.append("# ").append(origin).append("\n");
}

// An option given many times (map-pad): one line for each value in force ("A:Space" and so
// on, one a line), each with its own origin.
std::string linesInForce(const std::string& name, const std::string& values,
                         const std::map<std::string, std::string>& origins) {
  std::string text;
  std::istringstream lines(values);
  for (std::string value; std::getline(lines, value);) {
    const auto it = origins.find(settingKey({name, value, ""}));
    std::string line = name;
    line.append(" = ").append(value);
    text.append(configLine(line, it == origins.end() ? kDefault : it->second));
  }
  return text;
}

}  // namespace

std::string printedConfig(const HostOptions& options, const std::vector<OptionSetting>& inForce) {
  std::map<std::string, std::string> origins;
  for (const OptionSetting& s : inForce) origins[settingKey(s)] = s.origin;
  std::string text;
  for (const HostOptionDef& option : hostOptionTable()) {
    const std::string name(option.name);
    const std::string origin = origins.count(name) ? origins[name] : kDefault;
    if (option.setIn == SetIn::CommandLineOnly) {
      // Only the command line names another file; what that file set is listed with its lines.
      if (name == "config" && origin != kDefault)
        text += "# config = " + options.configFile + " (" + origin + ")\n";
      continue;
    }
    const std::string value = option.inForce(options);
    if (givenManyTimes(name) && !value.empty()) {
      text.append(linesInForce(name, value, origins));
      continue;
    }
    // A default that no value says is a comment, so that reading the file back keeps it.
    std::string line = value.empty() ? "# " : "";
    line.append(name).append(" = ").append(value.empty() ? option.defaultText : value);
    text.append(configLine(line, origin));
  }
  return text;
}

}  // namespace host
