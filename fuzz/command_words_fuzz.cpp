// libFuzzer target: any bytes as a game command. The words never hold more bytes than the
// command, and an empty command or an open quote gives no words.
#include <cstdlib>
#include <string>

#include "host/run/command_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string command(reinterpret_cast<const char*>(data), size);
  const auto words = host::splitCommandWords(command);
  if (!words) return 0;
  size_t bytes = 0;
  for (const auto& w : *words) bytes += w.size();
  if (words->empty() || bytes > command.size()) std::abort();
  return 0;
}
