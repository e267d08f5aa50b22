// Writing the recorded input script.
#include "host/input/script_recorder.h"

#include "platform/cp437.h"

namespace host {

// Writes timed events as lines of text and words key events for them. Until open succeeds, record
// does nothing and finish reports success. A failed write is only noted by record; finish reports
// it together with the result of closing.
std::string ScriptRecorder::open(const std::string& path, const std::string& replayOptions) {
  file_.reset(std::fopen(path.c_str(), "w"));
  if (!file_) return "cannot write " + path;
  std::fprintf(file_.get(), "# Recorded by blimz. Replay: blimz --headless --script FILE%s%s\n",
               replayOptions.empty() ? "" : " ", replayOptions.c_str());
  return "";
}

std::string ScriptRecorder::timeText(int64_t atUs) {
  std::string text = std::to_string(atUs / 1000);
  // The fraction is padded to three digits so that 5007 gives "5.007", not "5.7"; 5000 gives plain
  // "5".
  if (const int64_t us = atUs % 1000; us != 0) {
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(us));
    text += fraction;
  }
  return text;
}

void ScriptRecorder::record(int64_t atUs, const std::string& event) {
  if (!file_) return;
  if (std::fprintf(file_.get(), "%s %s\n", timeText(atUs).c_str(), event.c_str()) < 0)
    failed_ = true;
}

bool ScriptRecorder::finish() {
  if (!file_) return true;
  // Releasing first keeps the unique_ptr from closing the file a second time. Buffered lines may
  // reach the disk only in fclose, so its result counts too.
  const bool closed = std::fclose(file_.release()) == 0;
  return closed && !failed_;
}

// The key is compared by address with the one keyForCharacter finds, so a copy of a table entry
// would get the longer form with the key's name.
std::string keyEventText(const KeyInfo& key, bool pressed, Typed typed) {
  const std::string verb = pressed ? "press " : "release ";
  if (typed.kind != Typed::Kind::Given) return verb + key.name;
  if (typed.character == 0) return verb + key.name + " none";
  const std::string quoted = "\"" + platform::cp437ToUtf8(std::string(1, typed.character)) + "\"";
  // A character of the key's own on a US keyboard names the key by itself.
  if (keyForCharacter(typed.character) == &key) return verb + quoted;
  return verb + key.name + " " + quoted;
}

}  // namespace host
