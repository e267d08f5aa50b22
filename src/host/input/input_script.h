// The input script: timed key events and snapshots, one a line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/input/key_table.h"

namespace host {

struct ScriptEvent {
  enum class Verb { Press, Release, Screenshot, Dump, End };
  int64_t atUs = 0;
  Verb verb = Verb::End;
  const KeyInfo* key = nullptr;
  char typed = 0;  // the character a press buffers; 0: what the key makes with the modifiers held
  std::string file;
};

// The key of a press or release: a key name, a single character, or a character in double
// quotes ("A" types a capital A whatever the modifiers); nullptr if there is none.
const KeyInfo* scriptKey(const std::string& name, char& typed);

// Parses a whole script (taps and typed texts become presses and releases); on failure
// returns "line N: reason".
std::optional<std::string> parseInputScript(const std::string& text,
                                            std::vector<ScriptEvent>& events);

}  // namespace host
