// What --help prints: the options from the option table, then how configuration files,
// playing, the hotkeys and the exit status work, and the FM emulators.
#pragma once
#include <string>

#include "host/run/option_table.h"

namespace host {

std::string helpText();

// One option's lines in --help: "  --name VALUE", its help, its allowed values and default.
std::string optionHelp(const HostOptionDef& option);

}  // namespace host
