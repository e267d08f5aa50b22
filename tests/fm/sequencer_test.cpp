// The sequencer: pacing by the BIOS byte, the register writes of a note, the frequency
// numbers, order wrap and the failures of a bad pattern or instrument.
#include "fm/sequencer.h"

#include <gtest/gtest.h>

#include "fm/fm_chip.h"
#include "fm/instrument_bank.h"
#include "fm/song_loader.h"
#include "platform/platform.h"
#include "support/fm_trace.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

// The linear address of 0040:0040, the BIOS diskette motor countdown, which the timer interrupt
// lowers once per tick; the sequencer uses it as its row timer.
constexpr uint32_t kPacingByte = 0x00440;

class Sequencing : public MachineTest {
 protected:
  // The base SetUp runs first because it prepares the machine state that the bank is then written
  // into. Each bank byte is instrument * 16 + field, cut to eight bits, so the eleven fields of
  // one instrument all differ and a swapped register shows up. Instrument 9, for example, holds
  // 144 to 154.
  void SetUp() override {
    MachineTest::SetUp();
    musicEnabled = 1;
    for (int i = 0; i <= 252; ++i)
      for (int j = 0; j <= 10; ++j) instrumentBank(i, j) = (i * 16 + j) & 0xFF;
  }
  // The action is a plain function pointer, so a lambda passed here must capture nothing. Only the
  // writes between startTrace and stopTrace are returned, in the order the chip got them.
  std::vector<RegisterWrite> writesOf(void (*action)()) {
    startTrace();
    action();
    auto writes = registerWrites(traceLines());
    stopTrace();
    return writes;
  }
  // One played row, whatever the pacing byte held.
  static void playedTick() {
    // A played row sets the byte back to 250, so it has to be cleared before each call or the next
    // musicTick would wait.
    writeMemoryByte(kPacingByte, 0);
    musicTick();
  }
};

struct PacingCase {
  uint8_t byte;
  bool plays;
};

// The conversion to int makes a failing case print as a number instead of a raw character.
void PrintTo(const PacingCase& c, std::ostream* os) { *os << int{c.byte}; }

class Pacing : public Sequencing, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(Pacing, PlaysARowOnlyOnceTheByteIsDownTo248) {
  // The row needs a note in it: an empty row writes nothing to the chip, and the trace could not
  // tell a played row from a skipped one.
  song.patternInstruments(0, 0, 2) = 1;
  song.patternNotes(0, 0, 2) = 40;
  writeMemoryByte(kPacingByte, GetParam().byte);
  startTrace();
  musicTick();
  EXPECT_EQ(traceLines().empty(), !GetParam().plays);
  // Playing reloads the byte with 250, two above the threshold of 248, which is where the spacing
  // of two ticks comes from. A call that waits leaves the byte as it was.
  EXPECT_EQ(readMemoryByte(kPacingByte), GetParam().plays ? 250 : GetParam().byte);
  EXPECT_EQ(sequencer.currentRow, GetParam().plays ? 1 : 0);
}

// 249 and 248 are the two sides of the threshold; 250 is the value straight after a played row.
INSTANTIATE_TEST_SUITE_P(Bytes, Pacing,
                         ::testing::Values(PacingCase{255, false}, PacingCase{250, false},
                                           PacingCase{249, false}, PacingCase{248, true},
                                           PacingCase{100, true}, PacingCase{0, true}));

// With the byte at 0 and a note in the cell, a row would be due if music were on, so an unchanged
// row and byte show that the switch is tested first. The clock is compared before the byte is
// looked at again.
TEST_F(Sequencing, MusicOffNeitherReadsNorWritesThePacingByte) {
  musicEnabled = 0;
  song.patternInstruments(0, 0, 0) = 1;
  writeMemoryByte(kPacingByte, 0);
  const int64_t before = platform::machine().clock().nowUs();
  musicTick();
  EXPECT_EQ(platform::machine().clock().nowUs(), before);  // a memory access costs machine time
  EXPECT_EQ(platform::machine().memory().read(kPacingByte), 0);
  EXPECT_EQ(sequencer.currentRow, 0);
}

// Called from a wait loop, rows come exactly two BIOS ticks apart.
TEST_F(Sequencing, RowsFollowEverySecondBiosTick) {
  auto& m = platform::machine();
  std::vector<int64_t> rowTicks;
  int16_t lastRow = sequencer.currentRow;
  // Nothing here advances the clock by hand: the memory access inside each musicTick costs machine
  // time, so the spinning itself brings on the BIOS ticks. Twenty rows stay below the 64 of a
  // pattern, so no order step interferes.
  while (rowTicks.size() < 20) {
    musicTick();
    if (sequencer.currentRow != lastRow) {
      rowTicks.push_back(m.ticksSinceStart());
      lastRow = sequencer.currentRow;
    }
  }
  EXPECT_EQ(rowTicks.front(), 0);  // the byte starts at 0: the first call plays
  for (size_t i = 1; i < rowTicks.size(); ++i) EXPECT_EQ(rowTicks[i] - rowTicks[i - 1], 2) << i;
}

// With instrument 3 already recorded for the channel, playNote skips the eleven instrument
// registers. Note 60 is octave 5, semitone 0: 384 is 0x180, so the low byte is 0x80 and the high
// register is 5 * 4 | 0x20 | 1 = 0x35.
TEST_F(Sequencing, SameInstrumentWritesOnlyKeyOffAndKeyOn) {
  sequencer.channelInstrument[4] = 3;
  EXPECT_EQ(writesOf([] { playNote(4, 60, 3); }),
            (std::vector<RegisterWrite>{{0xA4, 0x00}, {0xB4, 0x00}, {0xA4, 0x80}, {0xB4, 0x35}}));
}

// A cell with instrument 0 and a nonzero note is a key-off. Its note value 5 never reaches the
// chip: the last two writes are zeros where another instrument would get a frequency and the
// key-on bit. Because the channel held instrument 7, the bytes of instrument 0 are still
// programmed in between.
TEST_F(Sequencing, KeyOffCellProgramsInstrumentZero) {
  song.patternNotes(0, 0, 1) = 5;
  sequencer.channelInstrument[1] = 7;
  writeMemoryByte(kPacingByte, 0);
  std::vector<RegisterWrite> expected{{0xA1, 0}, {0xB1, 0}};
  const int registers[] = {0x21, 0x41, 0x61, 0x81, 0xE1, 0x24, 0x44, 0x64, 0x84, 0xE4, 0xC1};
  // The bank interleaves the two operators: even fields 0 to 8 go to the modulator, odd fields 1
  // to 9 to the carrier, and field 10 to the channel's 0xC0 register.
  const int values[] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9, 10};
  for (int k = 0; k < 11; ++k) expected.emplace_back(registers[k], instrumentBank(0, values[k]));
  expected.insert(expected.end(), {{0xA1, 0}, {0xB1, 0}});
  EXPECT_EQ(writesOf([] { musicTick(); }), expected);
  EXPECT_EQ(sequencer.channelInstrument[1], 0);
}

TEST_F(Sequencing, NewInstrumentGoesToItsChannelsOperators) {
  // Channel 7: modulator at 0x11, carrier at 0x14.
  std::vector<RegisterWrite> expected{{0xA7, 0}, {0xB7, 0}};
  const int registers[] = {0x31, 0x51, 0x71, 0x91, 0xF1, 0x34, 0x54, 0x74, 0x94, 0xF4, 0xC7};
  const int values[] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9, 10};
  for (int k = 0; k < 11; ++k) expected.emplace_back(registers[k], instrumentBank(9, values[k]));
  expected.insert(expected.end(), {{0xA7, 0x80}, {0xB7, 0x21}});
  EXPECT_EQ(writesOf([] { playNote(7, 0, 9); }), expected);
  EXPECT_EQ(sequencer.channelInstrument[7], 9);
}

// The frequency number of each semitone, 384.45 x 1.0594633094 ^ semitone rounded.
constexpr int kExpectedFNumbers[12] = {384, 407, 432, 457, 484, 513, 544, 576, 610, 647, 685, 726};

int expectedFNumber(int semitone) { return kExpectedFNumbers[semitone]; }

TEST_F(Sequencing, FrequencyNumbersFollowTheSemitoneRatio) {
  for (int s = 0; s < 12; ++s) EXPECT_EQ(fNumber(s), expectedFNumber(s)) << s;
  // Semitone 12 is the first outside the octave and ends in error 9 instead of wrapping to 0.
  EXPECT_EQ(errorCodeOf([] { fNumber(12); }), 9);
}

TEST_F(Sequencing, EveryNoteKeysOnWithItsOctaveAndFrequency) {
  for (int note = 0; note <= 255; ++note) {
    // Recording the instrument beforehand keeps each note at four writes, so indexes 2 and 3 are
    // the frequency and key-on pair.
    sequencer.channelInstrument[5] = 2;
    startTrace();
    playNote(5, static_cast<int16_t>(note), 2);
    const auto writes = registerWrites(traceLines());
    stopTrace();
    const int f = expectedFNumber(note % 12);
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[2], RegisterWrite(0xA5, f & 0xFF)) << note;
    EXPECT_EQ(writes[3], RegisterWrite(0xB5, ((note / 12) * 4 | 0x20 | f / 256) & 0xFF)) << note;
  }
}

// Note 255 is 21 * 12 + 3. Semitone 3 has 457, or 0x1C9, which gives the low byte 0xC9, and 21 * 4
// | 0x20 | 1 is 0x75. The octave is not clamped to the chip's range of 0 to 7.
TEST_F(Sequencing, NoteZeroAndNote255) {
  EXPECT_EQ(writesOf([] { playNote(0, 0, 0); }).back(), RegisterWrite(0xB0, 0x21));
  EXPECT_EQ(writesOf([] { playNote(0, 255, 0); }),
            (std::vector<RegisterWrite>{
                {0xA0, 0}, {0xB0, 0}, {0xA0, expectedFNumber(3) & 0xFF}, {0xB0, 0x75}}));
}

TEST_F(Sequencing, SilencingKeysOffChannels0To7AndLeaves8) {
  // With instrument 0 recorded everywhere, silencing needs no instrument bytes: each channel shows
  // just the key-off pair and the zero pair that instrument 0 writes in place of a note.
  for (int ch = 0; ch <= 8; ++ch) sequencer.channelInstrument[ch] = 0;
  sequencer.channelInstrument[8] = 4;
  std::vector<RegisterWrite> expected;
  for (int ch = 0; ch <= 7; ++ch)
    expected.insert(expected.end(),
                    {{0xA0 + ch, 0}, {0xB0 + ch, 0}, {0xA0 + ch, 0}, {0xB0 + ch, 0}});
  EXPECT_EQ(writesOf(silenceAllChannels), expected);
  EXPECT_EQ(sequencer.channelInstrument[8], 4);
}

TEST_F(Sequencing, MusicOffStillRecordsTheInstrument) {
  musicEnabled = 0;
  startTrace();
  playNote(3, 20, 6);
  EXPECT_TRUE(traceLines().empty());
  EXPECT_EQ(sequencer.channelInstrument[3], 6);
}

// The last index is inclusive: 2 means an order of three entries, and 0 repeats a single one.
struct WrapCase {
  int16_t lastOrderIndex;
  std::vector<int16_t> positions;  // at the start of each pattern played
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.lastOrderIndex; }

class OrderWrap : public Sequencing, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(OrderWrap, RepeatsFromPositionZero) {
  song.lastOrderIndex = GetParam().lastOrderIndex;
  // The list runs backwards from 15, so no entry equals its own position and a mix-up of position
  // and pattern number cannot pass.
  for (int i = 0; i <= 50; ++i) song.orderList[i] = static_cast<int16_t>(15 - i % 16);
  // No loader has run here, so the first pattern is set by hand; later ones must come from the
  // sequencer's own order step.
  sequencer.currentPattern = song.orderList[0];
  std::vector<int16_t> positions;
  for (size_t p = 0; p < GetParam().positions.size(); ++p) {
    positions.push_back(sequencer.orderPosition);
    EXPECT_EQ(sequencer.currentPattern, song.orderList[sequencer.orderPosition]);
    for (int row = 0; row < 64; ++row) {
      EXPECT_EQ(sequencer.currentRow, row);
      playedTick();
    }
  }
  EXPECT_EQ(positions, GetParam().positions);
}

INSTANTIATE_TEST_SUITE_P(Lengths, OrderWrap,
                         ::testing::Values(WrapCase{2, {0, 1, 2, 0, 1, 2, 0}},
                                           WrapCase{0, {0, 0, 0}}, WrapCase{50, {0, 1, 2, 3}}));

// After 64 rows the order steps and wraps, and the remaining six ticks leave row 6.
TEST_F(Sequencing, EmptySongWritesNothingButAdvances) {
  startTrace();
  for (int i = 0; i < 70; ++i) playedTick();
  EXPECT_TRUE(traceLines().empty());
  EXPECT_EQ(sequencer.currentRow, 6);
  EXPECT_EQ(sequencer.orderPosition, 0);
}

// The song loader accepts such an order entry, so the failure first appears when a row of the
// pattern is read.
TEST_F(Sequencing, PatternAbove15FailsWith9AtTheTick) {
  sequencer.currentPattern = 16;
  EXPECT_EQ(errorCodeOf(playedTick), 9);
}

// Instruments run from 0 to 252. The key-off pair is written before the bank is indexed, so the
// channel is already quiet when error 9 is raised.
TEST_F(Sequencing, InstrumentAbove252FailsAfterTheKeyOff) {
  song.patternInstruments(0, 0, 0) = 253;
  song.patternNotes(0, 0, 0) = 10;
  startTrace();
  EXPECT_EQ(errorCodeOf(playedTick), 9);
  EXPECT_EQ(registerWrites(traceLines()), (std::vector<RegisterWrite>{{0xA0, 0}, {0xB0, 0}}));
}

TEST_F(Sequencing, Instruments251And252AreValid) {
  EXPECT_EQ(errorCodeOf([] { playNote(0, 1, 251); }), 0);
  EXPECT_EQ(errorCodeOf([] { playNote(1, 1, 252); }), 0);
}

}  // namespace
