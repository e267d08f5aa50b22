// A fresh simulated PC over a temporary game directory with the program's shared tables, for
// in-process tests of the program's parts.
#pragma once
#include "driver/program_driver.h"
#include "platform/ending.h"
#include "support/device_fixture.h"

namespace testing_support {

class MachineTest : public DeviceTest {
 protected:
  void SetUp() override { makeMachine(platform::MachineConfig{}); }

  // A new machine and fresh program tables on the same game directory.
  platform::Machine& makeMachine(platform::MachineConfig config) {
    auto& m = DeviceTest::makeMachine(std::move(config));
    createSharedTables();
    return m;
  }
};

}  // namespace testing_support
