// The port bus's observer: it sees every access in order, with its time, a read with the
// answer it gave (0xFF from a port no device claims).
#include "platform/port_bus.h"

#include <gtest/gtest.h>

#include "support/port_trace.h"

namespace {

TEST(PortBus, ObserverSeesEveryAccessWithItsAnswer) {
  platform::SoundMixer soundMixer;
  platform::PortBus bus{soundMixer};
  testing_support::PortRecorder recorder;
  bus.setObserver(&recorder);
  bus.write(0x301, 0x20, 7);
  EXPECT_EQ(bus.read(0x302, 11), 0xFF);
  bus.setObserver(nullptr);
  bus.write(0x300, 0x30, 13);
  EXPECT_EQ(recorder.lines(), (std::vector<std::string>{"W 0301 20", "R 0302 FF"}));
  ASSERT_EQ(recorder.accesses().size(), 2u);
  EXPECT_EQ(recorder.accesses()[0].us, 7);
  EXPECT_EQ(recorder.accesses()[1].us, 11);
}

}  // namespace
