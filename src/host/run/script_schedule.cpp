// The input script's events at their machine times.
#include "host/run/script_schedule.h"

#include "common/shown_text.h"
#include "host/outputs/state_dump.h"
#include "host/run/host_input_file.h"
#include "host/run/run_outputs.h"
#include "platform/machine.h"

namespace host {

// Carries an input script from its file to the machine's clock. The parser fills the caller's
// vector line by line, and scheduleScript later turns each event into a callback or a scheduled
// end, so the machine must exist by then. Key events go through KeyInput, while screenshots and
// dumps note themselves in the recorder as they run. An end is noted separately, by recordEnding,
// once the run is over.
std::optional<std::string> readScript(const std::string& file, std::vector<ScriptEvent>& script) {
  if (file.empty()) return std::nullopt;
  InputScriptParser parser(script);
  const auto problem =
      readHostInputFile(file, [&](const std::string& line) { return parser.addLine(line); });
  if (!problem) return std::nullopt;
  const bool badLine = problem->kind == InputFileProblem::Kind::BadLine;
  // A bad line reads as "FILE: reason"; other problems continue a sentence, "the script FILE
  // reason".
  return (badLine ? shownText(file) + ": " : "the script " + shownText(file) + " ") +
         problem->reason;
}

void scheduleScript(const std::vector<ScriptEvent>& events, KeyInput& keys,
                    ScriptRecorder& recorder) {
  auto& m = platform::machine();
  // Recorded at the moment they were due, where the replay delivers them at the same call.
  const auto due = [] { return platform::machine().clock().eventDueUs(); };
  for (const ScriptEvent& e : events) {
    switch (e.verb) {
      case ScriptEvent::Verb::Press:
        // The callback runs long after this loop, so it copies the event's fields but holds keys
        // by reference: keys must outlive the scheduled events.
        m.clock().schedule(e.atUs,
                           [&keys, key = e.key, typed = e.typed] { keys.press(*key, typed); });
        break;
      case ScriptEvent::Verb::Release:
        m.clock().schedule(e.atUs, [&keys, key = e.key] { keys.release(*key); });
        break;
      case ScriptEvent::Verb::Screenshot:
        // due is copied in and called when the callback runs, so it gives the time of this event
        // and not the time of scheduling.
        m.clock().schedule(e.atUs, [&recorder, due, file = e.file] {
          recorder.record(due(), "screenshot " + file);
          takeScreenshot(file);
        });
        break;
      case ScriptEvent::Verb::Dump:
        m.clock().schedule(e.atUs, [&recorder, due, file = e.file] {
          recorder.record(due(), "dump " + file);
          // The dump is taken in mid-run, so the ending passed with it is Running.
          writeStateDump(file, platform::RunEnded{platform::Ending::Running, 0, 0, {}});
        });
        break;
      case ScriptEvent::Verb::End:
        m.clock().scheduleEnd(e.atUs, platform::RunEnded{platform::Ending::ScriptEnd, 0, 0, {}});
        break;
    }
  }
}

// Other endings, such as the time limit, add no "end" line to the recorded script.
void recordEnding(const platform::RunEnded& end, ScriptRecorder& recorder) {
  if (end.how == platform::Ending::ScriptEnd || end.how == platform::Ending::HostQuit)
    recorder.record(platform::machine().clock().eventDueUs(), "end");
}

}  // namespace host
