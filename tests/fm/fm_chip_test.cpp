// FM chip access through the port trace: register writes and their delay reads, the timer
// test against status bytes that a chip answers or does not, the reset.
#include "fm/fm_chip.h"

#include <gtest/gtest.h>

#include "support/fm_trace.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

class FmChip : public MachineTest {};

// Answers the status port with `first` until timer 1 is started, then with `second`.
class ScriptedStatus : public platform::PortDevice {
 public:
  ScriptedStatus(uint8_t first, uint8_t second) : first_(first), second_(second) {}
  uint8_t readPort(uint16_t port, int64_t) override {
    return port == 0x388 ? (started_ ? second_ : first_) : 0xFF;
  }
  // Works as the chip's register pair does: a write to 0x388 selects a register and one to 0x389
  // sets its value. Only 0x21 in register 4 counts as a start; any other value there, such as 0x60
  // or 0x80, puts the first status back.
  void writePort(uint16_t port, uint8_t value, int64_t) override {
    if (port == 0x388) selected_ = value;
    if (port == 0x389 && selected_ == 0x04) started_ = value == 0x21;
  }

 private:
  uint8_t first_, second_, selected_ = 0;
  bool started_ = false;
};

// The trace expected from one timer test, without the values read. A register write takes 33
// lines: the register number, 6 delay reads, the value and 25 more. Six writes and 183 status
// reads make 6 * 33 + 183 = 381 lines.
std::vector<std::string> timerTestLines() {
  std::vector<std::string> lines;
  auto add = [&](int reg, int value) {
    const auto w = registerWriteLines(reg, value);
    lines.insert(lines.end(), w.begin(), w.end());
  };
  add(0x04, 0x60);
  add(0x04, 0x80);
  lines.push_back("R 0388");
  add(0x02, 0xFF);
  add(0x04, 0x21);
  lines.insert(lines.end(), 182, "R 0388");
  add(0x04, 0x60);
  add(0x04, 0x80);
  return lines;
}

// musicEnabled is the switch for all register access, so not even the delay reads may appear in
// the trace.
TEST_F(FmChip, WriteTouchesNoPortWhileMusicIsOff) {
  musicEnabled = 0;
  startTrace();
  writeFmRegister(0xB0, 0x20);
  writeFmRegister(0x04, 0x60);
  writeFmRegister(-1, -1);
  EXPECT_TRUE(traceLines().empty());
}

struct WriteCase {
  int16_t reg, value;
  int sentReg, sentValue;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.reg << "," << c.value; }

class FmWrite : public MachineTest, public ::testing::WithParamInterface<WriteCase> {};

// Register and value are 16-bit, but a port takes one byte: 0x125 is sent as 0x25 and -2 as 0xFE.
TEST_P(FmWrite, SendsLowBytesWithSixAndTwentyFiveDelayReads) {
  musicEnabled = 1;
  startTrace();
  writeFmRegister(GetParam().reg, GetParam().value);
  EXPECT_EQ(withoutReadValues(traceLines()),
            registerWriteLines(GetParam().sentReg, GetParam().sentValue));
}

INSTANTIATE_TEST_SUITE_P(Values, FmWrite,
                         ::testing::Values(WriteCase{0xB0, 0x125, 0xB0, 0x25},
                                           WriteCase{0x20, 0x01, 0x20, 0x01},
                                           WriteCase{0x1F5, 0x7FFF, 0xF5, 0xFF},
                                           WriteCase{-1, -2, 0xFF, 0xFE}));

// The failed test clears musicEnabled, and the trace has to stop with the timer test, with no
// register zeroed after it.
TEST_F(FmChip, AbsentChipFailsTheTestAndTheResetWritesNothingMore) {
  platform::MachineConfig config;
  config.fmPresent = false;
  makeMachine(config);
  startTrace();
  resetFmChip();
  EXPECT_EQ(musicEnabled, 0);
  EXPECT_EQ(withoutReadValues(traceLines()), timerTestLines());
}

// The simulated chip answers the test as a YM3812 does: status 0x00 first, 0xC0 after the wait.
TEST_F(FmChip, PresentChipPassesTheTimerTest) {
  startTrace();
  resetFmChip();
  EXPECT_EQ(musicEnabled, 1);
  const auto lines = traceLines();
  // The first status read comes after two register writes of 33 lines each, at index 66.
  const size_t firstStatus = 2 * 33;
  // Four writes and the first status read come before the 182 reads; the last of these, 181
  // further on, is the one that shows the result.
  const size_t secondStatus = 4 * 33 + 1 + 181;
  EXPECT_EQ(lines.at(firstStatus), "R 0388 00");
  EXPECT_EQ(lines.at(secondStatus), "R 0388 C0");
  // Six writes belong to the timer test and 245 to the registers 0x00 to 0xF4.
  EXPECT_EQ(registerWrites(lines).size(), 6u + 245u);
}

struct StatusCase {
  uint8_t first, second;
  int16_t result;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << int{c.first} << "," << int{c.second}; }

class FmDetect : public MachineTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(FmDetect, ComparesAllThreeStatusBits) {
  ScriptedStatus chip(GetParam().first, GetParam().second);
  platform::machine().ports().claim(0x388, 0x389, &chip);
  // Starts from the opposite of the expected result, so that a flag left untouched would fail.
  // Where a chip is expected the music is off at first, and yet the full trace must appear, so the
  // test has to switch it on before its first register write.
  musicEnabled = 1 - GetParam().result;
  startTrace();
  EXPECT_EQ(detectFmChip(), GetParam().result);
  EXPECT_EQ(musicEnabled, GetParam().result);
  EXPECT_EQ(withoutReadValues(traceLines()), timerTestLines());
  // The ports still point to the local chip, so they are released before it goes out of scope.
  platform::machine().ports().claim(0x388, 0x389, nullptr);
}

// Only the top three bits count: the first status must have them all clear, the second must have
// 0xC0 in them. 0x1F and 0xDF pass because the low five bits are ignored, while 0xE0 fails for its
// extra bit and 0x20 for a bit set too early.
INSTANTIATE_TEST_SUITE_P(Statuses, FmDetect,
                         ::testing::Values(StatusCase{0x00, 0xC0, 1}, StatusCase{0x1F, 0xDF, 1},
                                           StatusCase{0x00, 0xE0, 0}, StatusCase{0x00, 0x40, 0},
                                           StatusCase{0x00, 0x80, 0}, StatusCase{0x20, 0xC0, 0},
                                           StatusCase{0xFF, 0xFF, 0}, StatusCase{0x00, 0x00, 0}));

TEST_F(FmChip, ResetOfAnAnsweringChipZeroesRegisters00ToF4InOrder) {
  ScriptedStatus chip(0x00, 0xC0);
  platform::machine().ports().claim(0x388, 0x389, &chip);
  startTrace();
  resetFmChip();
  EXPECT_EQ(musicEnabled, 1);
  const auto writes = registerWrites(traceLines());
  ASSERT_EQ(writes.size(), 6u + 245u);
  // The first six writes are those of the timer test, so register 0 is found at index 6.
  for (int reg = 0; reg <= 0xF4; ++reg) EXPECT_EQ(writes[6 + reg], RegisterWrite(reg, 0));
  platform::machine().ports().claim(0x388, 0x389, nullptr);
}

}  // namespace
