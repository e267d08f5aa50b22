// --record-script: every input of a run written as an input script that replays it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "host/input/key_input.h"

namespace host {

class ScriptRecorder {
 public:
  // Returns an empty text on success, else the reason.
  std::string open(const std::string& path, const std::string& replayOptions);
  // One event line ("press Up", "dump a.json") at a machine time.
  void record(int64_t atUs, const std::string& event);
  // Closes the file; false when it could not be written whole.
  bool finish();

  // The script's time of a machine time: milliseconds, with the microseconds as decimals
  // when there are any.
  static std::string timeText(int64_t atUs);

 private:
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
  bool failed_ = false;
};

// A key event as the script names it, for the recorded script: the key, and the character it
// buffered when that is not the key's own ("press Up", "press \"A\"", "press Q \"a\"",
// "press 2 \"é\"", "press 6 none").
std::string keyEventText(const KeyInfo& key, bool pressed, Typed typed);

}  // namespace host
