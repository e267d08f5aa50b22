// The input script's events at their machine times.
#include "host/run/script_schedule.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/outputs/state_dump.h"
#include "host/run/run_outputs.h"
#include "platform/machine.h"

namespace host {

std::optional<std::string> readScript(const std::string& file, std::vector<ScriptEvent>& script) {
  if (file.empty()) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return "the script " + file + " is no readable file";
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot read script " + file;
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return "cannot read script " + file;
  if (const auto why = parseInputScript(text.str(), script)) return file + ": " + *why;
  return std::nullopt;
}

void scheduleScript(const std::vector<ScriptEvent>& events, KeyInput& keys,
                    ScriptRecorder& recorder) {
  auto& m = platform::machine();
  const auto now = [] { return platform::machine().clock().nowUs(); };
  for (const ScriptEvent& e : events) {
    switch (e.verb) {
      case ScriptEvent::Verb::Press:
        m.clock().schedule(e.atUs,
                           [&keys, key = e.key, typed = e.typed] { keys.press(*key, typed); });
        break;
      case ScriptEvent::Verb::Release:
        m.clock().schedule(e.atUs, [&keys, key = e.key] { keys.release(*key); });
        break;
      case ScriptEvent::Verb::Screenshot:
        m.clock().schedule(e.atUs, [&recorder, now, file = e.file] {
          recorder.record(now(), "screenshot " + file);
          takeScreenshot(file);
        });
        break;
      case ScriptEvent::Verb::Dump:
        m.clock().schedule(e.atUs, [&recorder, now, file = e.file] {
          recorder.record(now(), "dump " + file);
          writeStateDump(file, platform::RunEnded{platform::Ending::Running, 0, 0, {}});
        });
        break;
      case ScriptEvent::Verb::End:
        m.clock().schedule(e.atUs, [&recorder, now] {
          recorder.record(now(), "end");
          throw platform::RunEnded{platform::Ending::ScriptEnd, 0, 0, {}};
        });
        break;
    }
  }
}

}  // namespace host
