// A fresh simulated PC alone over a temporary game directory, for the tests of its devices:
// none of the program's tables are created.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/error_code.h"
#include "platform/machine.h"
#include "support/port_trace.h"
#include "support/run_blimz.h"

// The machine's VGA, which the program itself reaches only through the platform calls.
inline platform::Vga& vgaAdapter() { return platform::machine().vga(); }

namespace testing_support {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { makeMachine(platform::MachineConfig{}); }
  void TearDown() override {
    stopTrace();
    platform::destroyMachine();
  }

  // A new machine on the same game directory.
  platform::Machine& makeMachine(platform::MachineConfig config) {
    config.gameDir = dir.path();
    return platform::createMachine(config);
  }

  // Port accesses from now on, each as "R 0388 00" (machine time left out).
  void startTrace() {
    stopTrace();
    recorder_ = std::make_unique<PortRecorder>();
    platform::machine().ports().setObserver(recorder_.get());
  }
  std::vector<std::string> traceLines() const {
    return recorder_ ? recorder_->lines() : std::vector<std::string>{};
  }
  void stopTrace() {
    if (!recorder_) return;
    if (platform::machineExists()) platform::machine().ports().setObserver(nullptr);
    recorder_.reset();
  }

  TempDir dir;

 private:
  std::unique_ptr<PortRecorder> recorder_;
};

// The ErrorCode an expression raises, or 0 when it raises none.
template <typename F>
int16_t errorCodeOf(F&& f) {
  try {
    f();
  } catch (const ErrorCode& e) {
    return e.code;
  }
  return 0;
}

}  // namespace testing_support
