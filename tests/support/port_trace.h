// Port traces for the tests: a --trace-ports file read back ("<us> <R or W> <port, 4 hex>
// <value, 2 hex>" lines), the accesses of an in-process machine kept by an observer of its
// port bus, and the writes of a trace.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/port_bus.h"

namespace testing_support {

struct PortAccess {
  int64_t us = 0;
  bool write = false;
  int port = 0;
  int value = 0;
};

std::vector<PortAccess> portAccesses(const std::string& traceText);

// Keeps the accesses of a port bus that it observes, for in-process tests.
class PortRecorder : public platform::PortBus::Observer {
 public:
  void portAccessed(int64_t us, bool write, uint16_t port, uint8_t value) override {
    accesses_.push_back({us, write, port, value});
  }
  const std::vector<PortAccess>& accesses() const { return accesses_; }
  // Each access as a line "R 0388 00" (machine time left out).
  std::vector<std::string> lines() const;

 private:
  std::vector<PortAccess> accesses_;
};

// The writes among trace lines of the form "W 0388 B0" / "R 0388 00".
std::vector<std::string> writesOf(const std::vector<std::string>& trace);

}  // namespace testing_support
