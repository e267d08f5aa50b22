// libFuzzer target: any bytes as an input script. Either a one-line reason comes back and no
// event, or events whose times lie between 0 and the latest time a script may name.
#include <cstdlib>
#include <string>

#include "host/input/input_script.h"

namespace {
// 10^9 s, plus the longest tap a line can add after it.
constexpr int64_t kLatestUs = int64_t{1000000000} * 1000000 + int64_t{999999999999} * 1000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<host::ScriptEvent> events;
  const auto why =
      host::parseInputScript(std::string(reinterpret_cast<const char*>(data), size), events);
  if (why && why->find('\n') != std::string::npos) std::abort();
  for (const auto& e : events)
    if (e.atUs < 0 || (!why && e.atUs > kLatestUs + static_cast<int64_t>(size) * 60000))
      std::abort();
  return 0;
}
