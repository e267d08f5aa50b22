// The state dump: what tests and tools read of a run, as JSON.
#pragma once
#include <string>

#include "platform/ending.h"

namespace host {

// The dump of the current machine and program state; `ending` says how the run ended so far.
std::string stateDumpJson(const platform::RunEnded& ending);
bool writeStateDump(const std::string& path, const platform::RunEnded& ending);

}  // namespace host
