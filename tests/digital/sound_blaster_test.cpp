// BLASTER parsing, the DMA port tables, writeDsp and resetDsp, at the port level.
#include "digital/sound_blaster.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/fake_card.h"
#include "support/machine_fixture.h"
#include "support/port_trace.h"

using namespace testing_support;

namespace {

// Only whole-line matches count, so a line with the same port but another value is not included.
int countOf(const std::vector<std::string>& trace, const std::string& line) {
  return static_cast<int>(std::count(trace.begin(), trace.end(), line));
}

// name becomes the suffix of the generated test name, so it must be unique and made of letters and
// digits. The three numbers are what the parser should leave for text: the base port is read as
// hexadecimal, the other two as one decimal digit.
struct BlasterCase {
  const char* name;
  const char* text;
  int16_t basePort, irq, dmaChannel;
};
void PrintTo(const BlasterCase& c, std::ostream* os) { *os << c.name; }

class ParseBlaster : public MachineTest, public ::testing::WithParamInterface<BlasterCase> {};

TEST_P(ParseBlaster, ReadsTheFirstOccurrenceOfEachLetter) {
  platform::MachineConfig config;
  // The variable has to be in the config before makeMachine takes it; the parser then finds it in
  // the new machine's environment.
  config.environment["BLASTER"] = GetParam().text;
  makeMachine(config);
  // 0x55 is none of the page ports in the table further down, so a port derived from the channel
  // (0x83 for channel 1) could not pass for the untouched value.
  soundBlasterConfig.dmaPagePort = 0x55;  // parseBlaster leaves the port fields alone
  parseBlaster();
  EXPECT_EQ(soundBlasterConfig.basePort, GetParam().basePort);
  EXPECT_EQ(soundBlasterConfig.irq, GetParam().irq);
  EXPECT_EQ(soundBlasterConfig.dmaChannel, GetParam().dmaChannel);
  EXPECT_EQ(soundBlasterConfig.dmaPagePort, 0x55);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseBlaster,
    ::testing::Values(BlasterCase{"usual", "A220 I5 D1 T4", 0x220, 5, 1},
                      BlasterCase{"moreFields", "A240 I7 D3 H5 P330 T6", 0x240, 7, 3},
                      BlasterCase{"noDmaField", "A22 I5", 0x22, 5,
                                  0},  // no D: the "A" is read as a digit
                      BlasterCase{"lowerCase", "a220 i5 d1 t4", 0, 0, 0},
                      BlasterCase{"empty", "", 0, 0, 0},
                      BlasterCase{"badDigits", "A2G0 I9 DX", 0x2, 9, 0},
                      BlasterCase{"otherOrder", "T4 D5 I2 A", 0, 2, 5},
                      BlasterCase{"noAddressField", "I7 D1", 0, 7, 1},  // no A: "I7 " is no number
                      BlasterCase{"twoDigitIrq", "D1 I10 A3", 0x3, 1, 1},  // one digit for I
                      BlasterCase{"addressWithoutLetter", "220 I5 D1", 0x220, 5, 1},
                      BlasterCase{"noBlanks", "A220I5D1", 0x220, 5, 1},
                      BlasterCase{"bytesAbove127", "A\xff\x01 I\x80 D", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Channels 0 to 3 have their address port at twice the channel and the count port right after it.
// Channels 4 to 7 start at 0xC0 and go in steps of 4, with the count port 2 higher: channel 5 has
// 0xC4 and 0xC6. The page ports follow no such formula, so they are spelled out.
TEST(DmaPortTables, MatchTheChannelTable) {
  const int16_t page[] = {0x87, 0x83, 0x81, 0x82, 0x8F, 0x8B, 0x89, 0x8A};
  const int16_t address[] = {0x00, 0x02, 0x04, 0x06, 0xC0, 0xC4, 0xC8, 0xCC};
  const int16_t count[] = {0x01, 0x03, 0x05, 0x07, 0xC2, 0xC6, 0xCA, 0xCE};
  for (int16_t channel = 0; channel <= 7; ++channel) {
    EXPECT_EQ(dmaPagePortOf(channel), page[channel]) << channel;
    EXPECT_EQ(dmaAddressPortOf(channel), address[channel]) << channel;
    EXPECT_EQ(dmaCountPortOf(channel), count[channel]) << channel;
    EXPECT_EQ(dmaChannelOnFirstController(channel), channel < 4) << channel;
  }
}

// Fixture for resetDsp and writeDsp against a FakeCard. It fills in the card settings directly
// instead of parsing BLASTER, and setUpCard is separate from SetUp because the midnight test needs
// it again after building further machines.
class DspPrimitives : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    setUpCard();
  }
  static void setUpCard() {
    soundBlasterConfig.basePort = FakeCard::kBase;
    soundBlasterConfig.dmaChannel = 1;
  }
};

// The whole write sequence is compared, so order counts as well as values: the reset pulse, the
// two writes to 0224 and 0225, the DMA controller, then the DSP command. The three DMA values 05,
// 49 and 01 carry channel 1 in their low two bits and would differ for another channel.
TEST_F(DspPrimitives, ResetOnChannel1MakesTheSpecifiedWrites) {
  FakeCard card;
  startTrace();
  // Success is -1 and failure 0, so a caller comparing with 1 would miss a success.
  EXPECT_EQ(resetDsp(), -1);
  const std::vector<std::string> expected = {"W 0226 01", "W 0226 00", "W 0224 00",
                                             "W 0225 00", "W 000A 05", "W 000C 00",
                                             "W 000B 49", "W 000A 01", "W 022C D1"};
  const auto trace = traceLines();
  EXPECT_EQ(writesOf(trace), expected);
  EXPECT_EQ(countOf(trace, "R 022A AA"), 1);
}

// Each try costs one status read, so the card's counter shows the limit directly. The DMA and
// speaker writes come after a good answer; without one the trace ends with the two writes of the
// pulse.
TEST_F(DspPrimitives, ResetOfADspThatNeverAnswersMakesExactly100TriesAndWritesNothingMore) {
  FakeCard card;
  card.answerAfterStatusReads = FakeCard::kNever;
  startTrace();
  EXPECT_EQ(resetDsp(), 0);
  const auto trace = traceLines();
  EXPECT_EQ(card.statusReads, 100);
  EXPECT_EQ(writesOf(trace), (std::vector<std::string>{"W 0226 01", "W 0226 00"}));
  EXPECT_EQ(countOf(trace, "R 022A AA"), 0);
}

// The status turns ready on the third read and the data byte is then read once. A wrong byte ends
// the reset there: the counter stays at 3 rather than running on towards the limit of 100.
TEST_F(DspPrimitives, ResetAnsweredWith55FailsAfterTheFirstReadyStatus) {
  FakeCard card;
  card.answer = 0x55;
  card.answerAfterStatusReads = 3;
  startTrace();
  EXPECT_EQ(resetDsp(), 0);
  const auto trace = traceLines();
  EXPECT_EQ(card.statusReads, 3);
  EXPECT_EQ(writesOf(trace), (std::vector<std::string>{"W 0226 01", "W 0226 00"}));
  EXPECT_EQ(trace.back(), "R 022A 55");
}

// The card would answer here, so the 0 comes from the channel alone. The pulse still goes out
// before the refusal, and the list is cleared for each channel so that the count of 2 belongs to
// one reset.
TEST_F(DspPrimitives, ResetRefusesAChannelOfTheSecondController) {
  FakeCard card;
  for (int16_t channel : {4, 5, 7}) {
    soundBlasterConfig.dmaChannel = channel;
    card.writes.clear();
    EXPECT_EQ(resetDsp(), 0) << channel;
    ASSERT_EQ(card.writes.size(), 2u) << channel;  // only the reset pulse
  }
}

// The status 7F has bit 7 clear, which means ready, so a single status read is enough before the
// write.
TEST_F(DspPrimitives, WriteDspWaitsForTheReadyBit) {
  FakeCard card;
  startTrace();
  writeDsp(0x1E40);  // the low byte goes out
  EXPECT_EQ(traceLines(), (std::vector<std::string>{"R 022C 7F", "W 022C 40"}));
}

// Repeated three times because a second command right behind the first must not wait either.
TEST_F(DspPrimitives, WriteDspToAReadyDspTakesMicroseconds) {
  FakeCard card;
  for (int i = 0; i < 3; ++i) {
    const int64_t startUs = platform::machine().clock().nowUs();
    writeDsp(0xD1);
    // Two clock reads and two port accesses: no wait of any kind.
    EXPECT_LE(card.writes.back().atUs - startUs, 4) << i;
  }
}

// A DSP that never gets ready does not block the caller: the byte is written anyway once the time
// is up.
TEST_F(DspPrimitives, WriteDspToABusyDspWritesAfterHalfASecondOfTheClock) {
  FakeCard card;
  card.alwaysBusy = true;
  const int64_t startUs = platform::machine().clock().nowUs();
  const float startTime = timeOfDay();
  writeDsp(0xD1);
  ASSERT_EQ(card.writes.size(), 1u);
  EXPECT_EQ(card.writes[0].value, 0xD1);
  // The time of day moves in steps of 1/18.2 s, so the wait is half a second to one step.
  const double tookSeconds = (card.writes[0].atUs - startUs) / 1e6;
  // Nine clock steps are about 0.495 s and ten about 0.549 s, so the clock must move ten times to
  // show half a second. The first step may come almost at once, which lets the real wait be up to
  // one step shorter.
  EXPECT_GE(tookSeconds, 0.5 - 0.055);
  EXPECT_LE(tookSeconds, 0.5 + 0.055);
  EXPECT_GE(timeOfDay() - startTime, 0.5f);
}

}  // namespace

namespace {

// The busy DSP's half second, begun just before midnight, lasts as many clock steps as at
// noon: the time of day starting again at 0 does not end it early.
TEST_F(DspPrimitives, WriteDspToABusyDspWaitsAsLongAcrossMidnightAsAtNoon) {
  // Builds a machine whose day starts at startUs and returns how many clock steps writeDsp waited
  // there. Steps since the start keep growing over midnight, unlike the time of day, so the
  // difference stays usable.
  const auto busySteps = [this](int64_t startUs) {
    platform::MachineConfig config;
    config.startTimeOfDayUs = startUs;
    makeMachine(config);
    setUpCard();
    FakeCard card;
    card.alwaysBusy = true;
    const int64_t before = platform::machine().ticksSinceStart();
    writeDsp(0xD1);
    // EXPECT and not ASSERT, because ASSERT returns without a value and the lambda has to return
    // one.
    EXPECT_EQ(card.writes.size(), 1u);
    return platform::machine().ticksSinceStart() - before;
  };
  // 23:59:59 is 86399 s, or 86399000000 microseconds, too large for a 32-bit int; the LL makes the
  // product 64 bits wide.
  const int64_t lastSecondUs = (23LL * 3600 + 59 * 60 + 59) * 1000000;
  const int64_t atNoon = busySteps(12LL * 3600 * 1000000);
  // Without this lower bound, the comparisons below would also hold for a writeDsp that did not
  // wait.
  EXPECT_GE(secondsOfClockSteps(atNoon), 0.5f);
  // The wait takes about half a second, so from offsets 0 and 300000 it ends before midnight, and
  // from 700000 and 999999 it runs past it.
  for (const int64_t offsetUs : {0, 300000, 500000, 700000, 999999})
    EXPECT_EQ(busySteps(lastSecondUs + offsetUs), atNoon) << offsetUs;
}

}  // namespace
