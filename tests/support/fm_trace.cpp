// FM chip register writes read back out of a port trace.
#include "support/fm_trace.h"

#include <cstdio>

namespace testing_support {

// Turns port trace lines into register and value pairs, and builds or trims such lines for
// comparison. A register number written to 0x388 stays selected for the writes to 0x389 that
// follow, with -1 until the first one.
std::vector<RegisterWrite> registerWrites(const std::vector<std::string>& trace) {
  std::vector<RegisterWrite> writes;
  int selected = -1;
  for (const auto& line : trace) {
    unsigned port = 0, value = 0;
    char kind = 0;
    if (std::sscanf(line.c_str(), "%c %x %x", &kind, &port, &value) != 3 || kind != 'W') continue;
    if (port == 0x388) selected = static_cast<int>(value);
    if (port == 0x389) writes.emplace_back(selected, static_cast<int>(value));
  }
  return writes;
}

std::vector<std::string> registerWriteLines(int reg, int value) {
  char select[16], data[16];
  std::snprintf(select, sizeof select, "W 0388 %02X", reg);
  std::snprintf(data, sizeof data, "W 0389 %02X", value);
  std::vector<std::string> lines{select};
  // The number of delay reads is part of the expectation: 6 after the select, 25 after the data.
  lines.insert(lines.end(), 6, "R 0388");
  lines.push_back(data);
  lines.insert(lines.end(), 25, "R 0388");
  return lines;
}

std::vector<std::string> withoutReadValues(const std::vector<std::string>& trace) {
  std::vector<std::string> lines;
  lines.reserve(trace.size());
  // Cuts "R 0388 00" to "R 0388".
  for (const auto& line : trace) lines.push_back(line[0] == 'R' ? line.substr(0, 6) : line);
  return lines;
}

}  // namespace testing_support
