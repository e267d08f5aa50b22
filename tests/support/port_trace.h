// Reading a --trace-ports file back: "<us> <R or W> <port, 4 hex> <value, 2 hex>" lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct PortAccess {
  int64_t us = 0;
  bool write = false;
  int port = 0;
  int value = 0;
};

std::vector<PortAccess> portAccesses(const std::string& traceText);

}  // namespace testing_support
