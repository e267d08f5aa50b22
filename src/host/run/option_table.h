// Every host option, defined once: its name, value, default, allowed values, where it may be
// set, its help and what a recorded script's replay does with it. The parser, --help,
// --print-config and the replay line are made from this table; the README's and the manual
// page's lists are checked against it.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "host/run/host_options.h"

namespace host {

// Where an option may be set.
enum class SetIn { Anywhere, CommandLineOnly };

// What the replay of a recorded script does with an option.
enum class Replay {
  Always,       // the recorded script's first line names it
  WhenChanged,  // named there when it differs from its default: it changes what the machine does
  ReplaySets,   // the replay gives its own (--headless, --script, the game directory)
  NoEffect,     // the machine runs the same without it: window, outputs, diagnostics
};

struct HostOptionDef {
  std::string_view name;         // without the dashes
  std::string_view value;        // the value's form ("DIR", "N", "on|off"); empty: a flag
  std::string_view defaultText;  // what it is when nothing sets it, in words
  std::string_view allowed;      // the values it takes, in words
  SetIn setIn;
  Replay replay;
  std::string_view help;  // its lines in --help, joined by '\n'
  // Sets the option from a value (a flag's "on" or "off"); false when the value is unusable.
  bool (*set)(HostOptions& options, const std::string& value);
  // The value in force as a configuration file writes it; empty when no value says it
  // (then it is its default, defaultText).
  std::string (*inForce)(const HostOptions& options);

  bool isFlag() const { return value.empty(); }
  // Written as "--name=VALUE" rather than "--name VALUE" (its values are a short list).
  bool joinsValue() const { return value.find('|') != std::string_view::npos; }
};

// The options in the order --help lists them.
std::span<const HostOptionDef> hostOptionTable();

// The option of this name (without dashes); nullptr for none.
const HostOptionDef* findHostOption(std::string_view name);

// The table's groups, in their own files: the simulated PC's cards and the game's start, and
// the window.
std::span<const HostOptionDef> machineOptionEntries();
std::span<const HostOptionDef> windowOptionEntries();

}  // namespace host
