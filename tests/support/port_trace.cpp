// Port traces read back: the accesses of a trace file, the writes of trace lines.
#include "support/port_trace.h"

#include <cstdio>
#include <sstream>

namespace testing_support {

// Converts port traces between text and records: the lines of a trace file become accesses,
// recorded accesses become lines without their time, and the write lines can be picked out of such
// a list.
std::vector<PortAccess> portAccesses(const std::string& traceText) {
  std::vector<PortAccess> accesses;
  std::istringstream lines(traceText);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    PortAccess a;
    std::string direction, port, value;
    // A line without all four fields, such as an empty one, is skipped. Port and value are read as
    // text first because they are hex: "0388" becomes 0x388.
    if (!(fields >> a.us >> direction >> port >> value)) continue;
    a.write = direction == "W";
    a.port = std::stoi(port, nullptr, 16);
    a.value = std::stoi(value, nullptr, 16);
    accesses.push_back(a);
  }
  return accesses;
}

std::vector<std::string> PortRecorder::lines() const {
  std::vector<std::string> out;
  for (const PortAccess& a : accesses_) {
    // "R 0388 00" takes 9 characters and the terminator.
    char line[16];
    std::snprintf(line, sizeof line, "%c %04X %02X", a.write ? 'W' : 'R', a.port, a.value);
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> writesOf(const std::vector<std::string>& trace) {
  std::vector<std::string> writes;
  for (const auto& line : trace)
    if (!line.empty() && line[0] == 'W') writes.push_back(line);
  return writes;
}

}  // namespace testing_support
