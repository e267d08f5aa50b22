// The input script: timed key events and snapshots, one a line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/input/key_input.h"
#include "host/input/key_table.h"

namespace host {

struct ScriptEvent {
  enum class Verb { Press, Release, Screenshot, Dump, End };
  int64_t atUs = 0;
  Verb verb = Verb::End;
  const KeyInfo* key = nullptr;
  Typed typed;  // the character a press buffers
  std::string file;
};

// The key of a press or release: a key name, a single character, or a character in double
// quotes ("A" types a capital A whatever the modifiers); nullptr if there is none.
const KeyInfo* scriptKey(const std::string& name, char& typed);

// A press's key and the character it buffers: a key name or character as for scriptKey, or a
// key name and the character in double quotes (UTF-8 of a code page 437 character) or `none`
// ("Q \"a\"": the key at the place of Q typing a, as on a French keyboard); nullptr if none.
const KeyInfo* scriptPress(const std::string& argument, Typed& typed);

// Parses a script a line at a time, as it is read: each line's events are added to `events`.
class InputScriptParser {
 public:
  explicit InputScriptParser(std::vector<ScriptEvent>& events);
  // The next line; on failure returns "line N: reason".
  std::optional<std::string> addLine(const std::string& line);

 private:
  std::vector<ScriptEvent>& events_;
  int lineNumber_ = 0;
  int64_t previousUs_ = 0;
};

// Parses a whole script (taps and typed texts become presses and releases); on failure
// returns "line N: reason".
std::optional<std::string> parseInputScript(const std::string& text,
                                            std::vector<ScriptEvent>& events);

}  // namespace host
