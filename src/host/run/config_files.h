// Configuration files: the host options without their dashes, one "name = value" a line,
// read from the user's file, the game directory's and --config's before the command line.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/run/host_options.h"

namespace host {

// Where an option in force came from when nothing set it.
inline constexpr const char* kDefaultOrigin = "default";

// The lines of a configuration file as settings; on a bad line, "FILE:LINE: reason".
std::optional<std::string> parseConfigText(const std::string& text, const std::string& file,
                                           std::vector<OptionSetting>& settings);

// $XDG_CONFIG_HOME/blimz/blimz.conf, else ~/.config/blimz/blimz.conf; empty when neither
// variable is set.
std::filesystem::path userConfigPath();

// The options in force: the user's file, blimz.conf in the game directory, --config FILE,
// then the command line, the later winning. `inForce` gets the setting that won for each
// option, in the order of hostOptionNames(). On failure, the one-line reason.
std::optional<std::string> loadHostOptions(const std::vector<std::string>& args,
                                           HostOptions& options,
                                           std::vector<OptionSetting>& inForce);

// What --print-config prints, a configuration file that --config reads back to the same
// options: every option a file may set with its value in force and where it came from, an
// option whose default no value says as a comment.
std::string printedConfig(const HostOptions& options, const std::vector<OptionSetting>& inForce);

}  // namespace host
