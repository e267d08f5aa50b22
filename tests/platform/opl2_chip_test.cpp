// The OPL2 chip: the timer test as a program runs it, through the port trace, and the timers'
// datasheet behaviour in machine time.
#include "platform/opl2_chip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/device_fixture.h"

using namespace testing_support;

namespace {

// A chip on its own clock, for exact timer moments.
class ChipAlone : public ::testing::Test {
 protected:
  // Selects the register and then writes its data, both at the moment `now`, so a write takes no
  // time here and the timer moments below are exact.
  void write(uint8_t reg, uint8_t value) {
    chip.writePort(platform::kOplAddressPort, reg, now);
    chip.writePort(platform::kOplDataPort, value, now);
  }
  // Leaves `now` at the moment asked for, so a write that follows happens then too. The tests only
  // move forward in time.
  uint8_t statusAt(int64_t us) {
    now = us;
    return chip.readPort(platform::kOplAddressPort, now);
  }

  int64_t now = 0;
  platform::Opl2Chip chip;
};

struct TimerCase {
  const char* what;
  uint8_t presetRegister;
  uint8_t preset;
  uint8_t control;
  int64_t atUs;
  uint8_t status;
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.what; }

class TimerCases : public ChipAlone, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerCases, StatusAtAMomentAfterTheStart) {
  const TimerCase& c = GetParam();
  // The preset goes in before the start, because a timer loads it when started and afterwards only
  // at an overflow.
  write(c.presetRegister, c.preset);
  write(0x04, c.control);
  EXPECT_EQ(statusAt(c.atUs), c.status) << c.what;
}

// A period is (256 - preset) steps, of 80 us for timer 1 and 320 us for timer 2: preset 0xFE on
// timer 2 gives 2 * 320 = 640 us. In the control value, 0x01 and 0x02 start the timers, 0x40 and
// 0x20 mask them and 0x80 resets the flags. The status has 0x80 along with 0x40 for timer 1 or
// 0x20 for timer 2.
INSTANTIATE_TEST_SUITE_P(
    Opl2Timers, TimerCases,
    ::testing::Values(
        TimerCase{"timer 1, one step, just before", 0x02, 0xFF, 0x21, 79, 0x00},
        TimerCase{"timer 1, one step, on time", 0x02, 0xFF, 0x21, 80, 0xC0},
        TimerCase{"timer 1, 256 steps, just before", 0x02, 0x00, 0x01, 256 * 80 - 1, 0x00},
        TimerCase{"timer 1, 256 steps, on time", 0x02, 0x00, 0x01, 256 * 80, 0xC0},
        TimerCase{"timer 2, one step, just before", 0x03, 0xFF, 0x42, 319, 0x00},
        TimerCase{"timer 2, one step, on time", 0x03, 0xFF, 0x42, 320, 0xA0},
        TimerCase{"timer 2, two steps", 0x03, 0xFE, 0x02, 640, 0xA0},
        TimerCase{"timer 2, two steps, just before", 0x03, 0xFE, 0x02, 639, 0x00},
        TimerCase{"timer 1 masked sets no flag", 0x02, 0xFF, 0x41, 100000, 0x00},
        TimerCase{"timer 2 masked sets no flag", 0x03, 0xFF, 0x22, 100000, 0x00},
        TimerCase{"not started", 0x02, 0xFF, 0x00, 100000, 0x00},
        TimerCase{"a reset write starts nothing", 0x02, 0xFF, 0x81, 100000, 0x00},
        TimerCase{"a long run still shows the flag", 0x02, 0x00, 0x01, 3600LL * 1000000, 0xC0}));

TEST_F(ChipAlone, BothTimersRaiseBothFlags) {
  write(0x02, 0xFF);
  write(0x03, 0xFF);
  write(0x04, 0x03);
  EXPECT_EQ(statusAt(100), 0xC0);
  EXPECT_EQ(statusAt(320), 0xE0);
}

TEST_F(ChipAlone, FlagResetLeavesATimerRunningToItsNextOverflow) {
  write(0x02, 0xFE);  // 160 us period
  write(0x04, 0x01);
  EXPECT_EQ(statusAt(170), 0xC0);
  // Clears the flag without touching the timer's phase: the next overflow is at 2 * 160 = 320 us,
  // not 160 us after the reset.
  write(0x04, 0x80);
  EXPECT_EQ(statusAt(170), 0x00);
  EXPECT_EQ(statusAt(319), 0x00);
  EXPECT_EQ(statusAt(320), 0xC0);
}

TEST_F(ChipAlone, OverflowsPassedWhileMaskedSetNoFlagLater) {
  write(0x02, 0xFF);
  write(0x04, 0x41);  // running, masked
  now = 1000;
  // The masked timer kept its phase, with overflows at 80, 160 and so on up to 960, so the next is
  // 13 * 80 = 1040 and not 1000 + 80.
  write(0x04, 0x01);  // unmasked: the next overflow is at 1040
  EXPECT_EQ(statusAt(1039), 0x00);
  EXPECT_EQ(statusAt(1040), 0xC0);
}

TEST_F(ChipAlone, StartingARunningTimerAgainDoesNotRestartIt) {
  write(0x02, 0xFE);
  write(0x04, 0x01);
  now = 100;
  // A restart here would move the overflow from 160 to 260 us.
  write(0x04, 0x01);
  EXPECT_EQ(statusAt(160), 0xC0);
}

TEST_F(ChipAlone, StoppingATimerKeepsItsFlag) {
  write(0x02, 0xFF);
  write(0x04, 0x01);
  now = 100;
  // The overflow at 80 us came before the stop, though no status was read in between, so the stop
  // must still account for it.
  write(0x04, 0x00);
  EXPECT_EQ(statusAt(100000), 0xC0);
  write(0x04, 0x80);
  EXPECT_EQ(statusAt(200000), 0x00);
}

TEST_F(ChipAlone, ANewPresetLoadsAtTheNextOverflow) {
  write(0x02, 0xFE);  // first period 160 us
  write(0x04, 0x01);
  now = 50;
  // The period under way keeps its 160 us; the new preset gives the one after it, which ends at
  // 160 + 80 = 240.
  write(0x02, 0xFF);  // later periods 80 us
  EXPECT_EQ(statusAt(159), 0x00);
  EXPECT_EQ(statusAt(160), 0xC0);
  write(0x04, 0x80);
  EXPECT_EQ(statusAt(239), 0x00);
  EXPECT_EQ(statusAt(240), 0xC0);
}

TEST_F(ChipAlone, KeepsEveryRegisterWrittenAndReadsFFOnTheDataPort) {
  // Register 4 gets 251, which has the flag reset bit set, and must read back like the others. The
  // last index written, 255, stays selected.
  for (int r = 0; r < 256; ++r) write(static_cast<uint8_t>(r), static_cast<uint8_t>(255 - r));
  for (int r = 0; r < 256; ++r) EXPECT_EQ(chip.reg(static_cast<uint8_t>(r)), 255 - r) << r;
  EXPECT_EQ(chip.selectedRegister(), 0xFF);
  EXPECT_EQ(chip.readPort(platform::kOplDataPort, now), 0xFF);
}

class Opl2OnTheBus : public DeviceTest {
 protected:
  // A register write as programs make it: index, 6 status reads, data, 25 status reads.
  static void writeRegister(uint8_t reg, uint8_t value) {
    writePort(0x388, reg);
    // The results are thrown away: the reads only let machine time pass, 1 us for each port
    // access. A register write is 1 + 6 + 1 + 25 = 33 accesses.
    for (int i = 0; i < 6; ++i) readPort(0x388);
    writePort(0x389, value);
    for (int i = 0; i < 25; ++i) readPort(0x388);
  }
  // The classic timer test; returns the first and the second status.
  static std::pair<uint8_t, uint8_t> timerTest() {
    // Masks both timers and then resets the flags, so the first status shows a chip at rest. The
    // same pair at the end leaves it that way again.
    writeRegister(0x04, 0x60);
    writeRegister(0x04, 0x80);
    const uint8_t first = readPort(0x388);
    writeRegister(0x02, 0xFF);
    writeRegister(0x04, 0x21);
    for (int i = 0; i < 181; ++i) readPort(0x388);
    const uint8_t second = readPort(0x388);
    writeRegister(0x04, 0x60);
    writeRegister(0x04, 0x80);
    return {first, second};
  }
};

TEST_F(Opl2OnTheBus, ThePresentChipPassesTheTimerTest) {
  startTrace();
  const auto [first, second] = timerTest();
  EXPECT_EQ(first, 0x00);
  EXPECT_EQ(second & 0xE0, 0xC0);
  const auto lines = traceLines();
  // Six register writes of 33 accesses, the first status, and 181 waiting reads plus the second
  // status.
  ASSERT_EQ(lines.size(), 6u * 33 + 1 + 182);
  EXPECT_EQ(lines[66], "R 0388 00");  // the first status
  // The status reads after the start: clear until timer 1's step of 80 us has passed.
  const size_t started = 3 * 33 + 1 + 7;  // the data write of 0x21
  EXPECT_EQ(lines[started], "W 0389 21");
  for (size_t i = started + 1; i < started + 1 + 25 + 182; ++i) {
    // With one access per microsecond, the distance in trace lines is also the time since the
    // start.
    const bool due = i - started >= 80;
    EXPECT_EQ(lines[i], due ? "R 0388 C0" : "R 0388 00") << i - started << " us after the start";
  }
}

TEST_F(Opl2OnTheBus, AnAbsentChipReadsFFAndTakesNoWrite) {
  platform::MachineConfig config;
  config.fmPresent = false;
  auto& m = makeMachine(config);
  const auto [first, second] = timerTest();
  EXPECT_EQ(first, 0xFF);
  EXPECT_EQ(second, 0xFF);
  // The timer test wrote this register five times, so the 0 shows that the writes were dropped and
  // not just that reads return 0xFF.
  EXPECT_EQ(m.opl2().reg(0x04), 0x00);
  EXPECT_EQ(readPort(0x389), 0xFF);
}

}  // namespace
