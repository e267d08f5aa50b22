// Machine time: the BIOS tick, the clock reading, pauses and the memory blocks.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/platform.h"
#include "support/device_fixture.h"

using namespace testing_support;

namespace {

// Each test drives a simulated PC forward with its clock's runUntil or with pauses, then checks
// what the program-facing calls report about time, keys, memory and ports. Nothing here waits in
// real time: machine time moves only when the test or a call it makes moves it. Tests that need
// another starting time of day build their own machine through makeMachine.
class MachineClockTest : public DeviceTest {};

TEST_F(MachineClockTest, EachTickCountsDownTheMotorByteToZero) {
  writeMemoryByte(platform::kMotorCountAddress, 2);
  auto& m = platform::machine();
  m.clock().runUntil(platform::Machine::tickTimeUs(1));
  EXPECT_EQ(m.memory().read(platform::kMotorCountAddress), 1);
  // By the third tick the byte has gone 2, 1, 0 and must stay at 0 instead of wrapping to 255.
  m.clock().runUntil(platform::Machine::tickTimeUs(3));
  EXPECT_EQ(m.memory().read(platform::kMotorCountAddress), 0);
  EXPECT_EQ(m.ticksSinceStart(), 3);
}

TEST_F(MachineClockTest, TimeOfDayStartsAtNoonInClockSteps) {
  const float t0 = timeOfDay();
  // The reading moves in BIOS clock steps of about 0.055 s, so the tolerance allows for one step.
  EXPECT_NEAR(t0, 43200.0f, 0.06f);
  platform::machine().clock().runUntil(1000000);
  const float t1 = timeOfDay();
  EXPECT_NEAR(t1 - t0, 1.0f, 0.06f);
}

TEST_F(MachineClockTest, TimeOfDayWrapsAtMidnight) {
  platform::MachineConfig config;
  config.startTimeOfDayUs = (23LL * 3600 + 59 * 60 + 59) * 1000000;
  makeMachine(config);
  // The start is 86399 s, and a reading may lag it by a step; two seconds later the time is about
  // 1 s past midnight.
  EXPECT_GT(timeOfDay(), 86398.0f);
  platform::machine().clock().runUntil(2000000);
  EXPECT_LT(timeOfDay(), 2.0f);
}

TEST_F(MachineClockTest, PauseLastsItsSecondsOrEndsAtAKeyPress) {
  auto& m = platform::machine();
  pauseSeconds(2);
  EXPECT_NEAR(m.clock().nowUs(), 2000000, 60000);
  const int64_t start = m.clock().nowUs();
  // The key press must be queued before the pause, because the pause itself runs the clock through
  // the event.
  m.clock().schedule(start + 300000, [] {
    platform::machine().keyboard().press({57, false, ' '});
  });
  pauseSeconds(5);
  EXPECT_GE(m.clock().nowUs(), start + 300000);
  // The 20 ms margin is shorter than a clock step, so the pause may not wait for the next tick to
  // notice the key.
  EXPECT_LT(m.clock().nowUs(), start + 320000);
  // The key that ended the pause stays in the buffer, and exactly once.
  EXPECT_EQ(readTypedKey(), " ");
  EXPECT_EQ(readTypedKey(), "");
}

// Waits started just before midnight last as many clock steps as the same waits at noon.
constexpr int64_t kNoonUs = 12LL * 3600 * 1000000;
// The LL suffix matters: 86,399,000,000 does not fit in 32 bits.
constexpr int64_t kLastSecondUs = (23LL * 3600 + 59 * 60 + 59) * 1000000;
const int64_t kBeforeMidnightUs[] = {kLastSecondUs, kLastSecondUs + 500000, kLastSecondUs + 900000,
                                     kLastSecondUs + 999999};

TEST_F(MachineClockTest, ClockStepsGoOnAcrossMidnight) {
  for (const int64_t startUs : kBeforeMidnightUs) {
    SCOPED_TRACE(startUs);
    platform::MachineConfig config;
    config.startTimeOfDayUs = startUs;
    makeMachine(config);
    const int64_t start = clockSteps();
    platform::machine().clock().runUntil(2000000);
    // The step count must not fall back at midnight, although timeOfDay does.
    EXPECT_EQ(clockSteps() - start, platform::machine().ticksSinceStart());
    EXPECT_NEAR(secondsOfClockSteps(clockSteps() - start), 2.0f, 0.06f);
    EXPECT_LT(timeOfDay(), 3.0f);  // while the time of day started again
  }
}

TEST_F(MachineClockTest, PausesTakeTheSameClockStepsAcrossMidnightAsAtNoon) {
  const auto pauseSteps = [this](int64_t startUs, int16_t seconds) {
    platform::MachineConfig config;
    config.startTimeOfDayUs = startUs;
    makeMachine(config);
    // Ticks since the start do not depend on the time of day, so the counts can be compared
    // between starting times.
    const int64_t before = platform::machine().ticksSinceStart();
    pauseSeconds(seconds);
    return platform::machine().ticksSinceStart() - before;
  };
  for (const int16_t seconds : {2, 5}) {
    const int64_t atNoon = pauseSteps(kNoonUs, seconds);
    // A pause rounds up to whole steps: 36 steps last only about 1.98 s, so 2 s needs at least 37.
    EXPECT_GE(secondsOfClockSteps(atNoon), seconds);
    for (const int64_t startUs : kBeforeMidnightUs)
      EXPECT_EQ(pauseSteps(startUs, seconds), atNoon) << seconds << " s from " << startUs;
  }
}

TEST_F(MachineClockTest, ExtendedKeysTypeCharacterZeroAndTheScanCode) {
  auto& keyboard = platform::machine().keyboard();
  keyboard.press({72, true, 0});
  keyboard.press({30, false, 'a'});
  // The explicit length keeps the leading zero character; without it the string would be empty.
  // Scan code 72 is the letter H.
  EXPECT_EQ(readTypedKey(), std::string("\0H", 2));
  EXPECT_EQ(readTypedKey(), "a");
  // The buffer holds 15 keys; more are lost as on the PC.
  for (int i = 0; i < 20; ++i) keyboard.press({30, false, 'a'});
  int typed = 0;
  while (!readTypedKey().empty()) ++typed;
  EXPECT_EQ(typed, 15);
}

TEST_F(MachineClockTest, MemoryBlocksHaveRealAddressesAndCountAgainstFreeMemory) {
  const int32_t before = freeMemory();
  const auto a = allocateMemoryBlock(1000);
  const auto b = allocateMemoryBlock(16);
  EXPECT_EQ(a.physicalAddress() % 16, 0u);
  EXPECT_GE(b.physicalAddress(), a.physicalAddress() + 1000);
  // Sizes are charged in 16-byte units: 1000 rounds up to 1008, while 16 stays as it is.
  EXPECT_EQ(freeMemory(), before - 1008 - 16);
  memoryBlockBytes(a)[5] = 0x5A;
  EXPECT_EQ(readMemoryByte(a.physicalAddress() + 5), 0x5A);
  freeMemoryBlock(a);
  freeMemoryBlock(b);
  EXPECT_EQ(freeMemory(), before);
  // The request exceeds the 655,360 bytes of a PC's conventional memory.
  EXPECT_EQ(errorCodeOf([] { allocateMemoryBlock(700000); }), 7);
}

TEST_F(MachineClockTest, UnclaimedPortsReadFFAndIgnoreWrites) {
  startTrace();
  writePort(0x300, 0x12);
  EXPECT_EQ(readPort(0x300), 0xFF);
  // Unclaimed accesses are still traced.
  EXPECT_EQ(traceLines(), (std::vector<std::string>{"W 0300 12", "R 0300 FF"}));
}

}  // namespace
