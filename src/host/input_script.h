// The input script: timed key events and snapshots, one a line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard_device.h"

namespace host {

struct ScriptEvent {
  enum class Verb { Press, Release, Screenshot, Dump, End };
  int64_t atUs = 0;
  Verb verb = Verb::End;
  platform::Key key{};
  std::string file;
};

// Parses a whole script (taps and typed texts become presses and releases); on failure
// returns "line N: reason".
std::optional<std::string> parseInputScript(const std::string& text, std::vector<ScriptEvent>& events);

}  // namespace host
