#include "support/port_trace.h"

#include <sstream>

namespace testing_support {

std::vector<PortAccess> portAccesses(const std::string& traceText) {
  std::vector<PortAccess> accesses;
  std::istringstream lines(traceText);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    PortAccess a;
    std::string direction, port, value;
    if (!(fields >> a.us >> direction >> port >> value)) continue;
    a.write = direction == "W";
    a.port = std::stoi(port, nullptr, 16);
    a.value = std::stoi(value, nullptr, 16);
    accesses.push_back(a);
  }
  return accesses;
}

}  // namespace testing_support
