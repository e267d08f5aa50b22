// The input script of a run: read from its file, and its events put on the machine's clock.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "host/input/input_script.h"
#include "host/input/key_input.h"
#include "host/input/script_recorder.h"
#include "platform/ending.h"

namespace host {

// Reads and parses the script (none for an empty name); the reason when it cannot be used.
std::optional<std::string> readScript(const std::string& file, std::vector<ScriptEvent>& script);

// Schedules each event at its machine time: keys to `keys`, screenshots, dumps and the end,
// which `recorder` notes as they happen.
void scheduleScript(const std::vector<ScriptEvent>& events, KeyInput& keys,
                    ScriptRecorder& recorder);

// A run ended by its script or by the host (a signal, the window's closing) notes its `end`
// at the moment the end was due, so that the replay ends at the same platform call.
void recordEnding(const platform::RunEnded& end, ScriptRecorder& recorder);

}  // namespace host
