// Reading port traces back: a --trace-ports file ("<us> <R or W> <port, 4 hex> <value, 2 hex>"
// lines), and the writes of a trace.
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

// The writes among trace lines of the form "W 0388 B0" / "R 0388 00".
std::vector<std::string> writesOf(const std::vector<std::string>& trace);

}  // namespace testing_support
