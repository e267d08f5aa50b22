// A fresh simulated PC over a temporary game directory, for in-process tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/program_driver.h"
#include "common/error_code.h"
#include "platform/ending.h"
#include "platform/machine.h"
#include "support/run_blimz.h"

// The machine's VGA, which the program itself reaches only through the platform calls.
inline platform::Vga& vgaAdapter() { return platform::machine().vga; }

namespace testing_support {

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { makeMachine(platform::MachineConfig{}); }
  void TearDown() override {
    stopTrace();
    platform::destroyMachine();
  }

  // A new machine (and fresh program tables) on the same game directory.
  platform::Machine& makeMachine(platform::MachineConfig config) {
    config.gameDir = dir.path();
    auto& m = platform::createMachine(config);
    createSharedTables();
    return m;
  }

  // Port accesses from now on, each as "R 0388 00" (machine time left out).
  void startTrace() {
    traceFile_ = std::tmpfile();
    platform::machine().ports.setTrace(traceFile_);
  }
  std::vector<std::string> traceLines() {
    std::vector<std::string> lines;
    if (!traceFile_) return lines;
    std::fflush(traceFile_);
    std::rewind(traceFile_);
    char line[64];
    while (std::fgets(line, sizeof line, traceFile_)) {
      std::string s(line);
      if (!s.empty() && s.back() == '\n') s.pop_back();
      lines.push_back(s.substr(s.find(' ') + 1));
    }
    return lines;
  }
  void stopTrace() {
    if (!traceFile_) return;
    if (platform::machineExists()) platform::machine().ports.setTrace(nullptr);
    std::fclose(traceFile_);
    traceFile_ = nullptr;
  }

  TempDir dir;

 private:
  std::FILE* traceFile_ = nullptr;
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
