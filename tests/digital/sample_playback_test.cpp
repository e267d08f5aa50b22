// playSample and speakerOff at the port level, with a stand-in card->
#include "digital/sample_playback.h"

#include <gtest/gtest.h>

#include "digital/sound_blaster.h"
#include "platform/platform.h"
#include "support/fake_card.h"
#include "support/machine_fixture.h"
#include "support/memory_filler.h"
#include "support/port_trace.h"

using namespace testing_support;

namespace {

// Plays small sample files through playSample and compares the port writes with literal lists, so
// any change in value or order fails. The fixture sets the card's ports and a FakeCard before each
// test, and a test that pins the address also steers where the buffer lands. Tracing starts after
// the files are laid out and before the call. Most lists are cut by writesAfterReset, which checks
// the nine reset writes below and hands back the rest. Tests of a reset that stops early look at
// the raw writes instead, because those nine are then incomplete.
const std::vector<std::string> kResetWrites = {"W 0226 01", "W 0226 00", "W 0224 00",
                                               "W 0225 00", "W 000A 05", "W 000C 00",
                                               "W 000B 49", "W 000A 01", "W 022C D1"};

// The writes after the reset's, which must come first.
std::vector<std::string> writesAfterReset(const std::vector<std::string>& trace) {
  // This function returns a value, so gtest's ASSERT macros can't be used in it. EXPECT records
  // the failure and the explicit size test keeps begin() + 9 inside the vector. A caller that
  // expects an empty list still fails, because the short trace has already been reported.
  auto writes = writesOf(trace);
  EXPECT_GE(writes.size(), kResetWrites.size());
  if (writes.size() < kResetWrites.size()) return {};
  EXPECT_EQ(std::vector<std::string>(writes.begin(), writes.begin() + kResetWrites.size()),
            kResetWrites);
  return std::vector<std::string>(writes.begin() + kResetWrites.size(), writes.end());
}

// Sets up channel 1 with a card that answers. A test that wants another channel or a silent card
// changes soundBlasterConfig or card before it calls playSample.
class SamplePlayback : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // Base port, IRQ, DMA channel, then the channel's page, address and count ports. The last
    // three must belong to the channel: 0x83, 0x02 and 0x03 are those of channel 1, and they turn
    // up again in the expected writes.
    soundBlasterConfig = SoundBlasterConfig{0x220, 7, 1, 0x83, 0x02, 0x03};
    card = std::make_unique<FakeCard>();
  }
  void freeMemoryFrom(uint16_t segment) { fillMemoryBelow(segment); }
  std::string sampleOf(size_t bytes) {
    std::string s(bytes, '\0');
    // The step of 7 is odd, so the bytes run through all 256 values before they repeat: 3, 10, 17
    // and on to 255 at i = 36, then 6. A byte copied to the wrong place therefore differs from its
    // neighbours.
    for (size_t i = 0; i < bytes; ++i) s[i] = static_cast<char>(i * 7 + 3);
    return s;
  }
  std::unique_ptr<FakeCard> card;
};

// The address goes out low byte first: 0x2F3A0 gives A0, F3 and page 02. The DMA count and the DSP
// length both hold the length minus one, so 1000 bytes become 999 = 0x03E7, sent as E7 then 03.
// The time constant 110 is 6E. Channel 1 is masked (05) while its registers change and unmasked
// (01) before the DSP gets its commands.
TEST_F(SamplePlayback, ThousandBytesAt2F3A0ProgramTheTransferExactly) {
  const std::string bytes = sampleOf(1000);
  dir.write("sound/test.snd", bytes);
  freeMemoryFrom(0x2F3A);
  startTrace();
  playSample("test.snd", 110);
  const std::vector<std::string> expected = {"W 000A 05", "W 000C 00", "W 000B 49", "W 0002 A0",
                                             "W 0002 F3", "W 0083 02", "W 0003 E7", "W 0003 03",
                                             "W 000A 01", "W 0224 22", "W 0225 FF", "W 022C 40",
                                             "W 022C 6E", "W 022C 14", "W 022C E7", "W 022C 03"};
  EXPECT_EQ(writesAfterReset(traceLines()), expected);
  // The port values prove only where the card was told to read; this proves that the file's bytes
  // are there. ASSERT stops at the first wrong byte instead of reporting up to a thousand.
  for (size_t i = 0; i < bytes.size(); ++i)
    ASSERT_EQ(platform::machine().memory().read(0x2F3A0 + static_cast<uint32_t>(i)),
              static_cast<uint8_t>(bytes[i]))
        << i;
}

// The smallest sample that plays: length minus one is 0, so both bytes of the count and of the
// length are 00. It must not be mistaken for an empty file, which writes nothing after the reset.
TEST_F(SamplePlayback, OneByteFileProgramsCountAndLengthZero) {
  dir.write("sound/one.snd", "\x80");
  freeMemoryFrom(0x2F3A);
  startTrace();
  playSample("one.snd", 100);
  const std::vector<std::string> expected = {"W 000A 05", "W 000C 00", "W 000B 49", "W 0002 A0",
                                             "W 0002 F3", "W 0083 02", "W 0003 00", "W 0003 00",
                                             "W 000A 01", "W 0224 22", "W 0225 FF", "W 022C 40",
                                             "W 022C 64", "W 022C 14", "W 022C 00", "W 022C 00"};
  EXPECT_EQ(writesAfterReset(traceLines()), expected);
}

// The DMA page register does not change during a transfer, so a buffer over a 64 KiB boundary
// would wrap to the start of its page. From 0x2FF00, 1000 bytes would end at 0x302E8, so the
// buffer has to move up to 0x30000.
TEST_F(SamplePlayback, BufferNeverCrossesA64KiBBoundary) {
  dir.write("sound/test.snd", sampleOf(1000));
  freeMemoryFrom(0x2FF0);  // 1,000 bytes from 0x2FF00 would cross into 0x30000
  startTrace();
  playSample("test.snd", 110);
  const auto after = writesAfterReset(traceLines());
  ASSERT_GE(after.size(), 6u);
  // Elements 3 to 5 are the two address bytes and the page, after the mask, flip-flop and mode
  // writes. 00, 00 and page 03 make 0x30000.
  EXPECT_EQ(std::vector<std::string>(after.begin() + 3, after.begin() + 6),
            (std::vector<std::string>{"W 0002 00", "W 0002 00", "W 0083 03"}));
}

// The flag has to be tested before anything else: even the reset would leave port lines, and a
// call that got as far as the missing folder would raise error 76.
TEST_F(SamplePlayback, DisabledTouchesNoPortAndNoFile) {
  digitalSoundDisabled = 1;
  startTrace();
  playSample("missing.snd", 110);
  EXPECT_TRUE(traceLines().empty());
  EXPECT_TRUE(card->writes.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "sound"));
}

// One file length with its outcome. An empty file raises no error yet doesn't play, so errorCode
// and plays have to be stated separately.
struct LengthCase {
  const char* name;
  int32_t bytes;
  int16_t errorCode;
  bool plays;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class SampleLengths : public SamplePlayback, public ::testing::WithParamInterface<LengthCase> {};

// A length has to fit a signed 16-bit number, so 32767 plays and 32768 raises error 5. The cases
// from 65536 up guard against a length cut to 16 bits: 65536 would look empty and 70001 would look
// like 4465.
TEST_P(SampleLengths, RefuseOrPlayByLength) {
  dir.write("sound/s.snd", sampleOf(static_cast<size_t>(GetParam().bytes)));
  startTrace();
  EXPECT_EQ(errorCodeOf([] { playSample("s.snd", 110); }), GetParam().errorCode);
  const auto after = writesAfterReset(traceLines());
  // 16 is the whole list of writes for one playback, as spelled out in the tests above. Both
  // refused and empty files stop straight after the reset.
  EXPECT_EQ(after.size(), GetParam().plays ? 16u : 0u);
  // Error 5 is raised while the sample file is open, and it is still open when the error reaches
  // the caller. The other cases have closed it.
  EXPECT_EQ(platform::machine().files().openCount(), GetParam().errorCode ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SampleLengths,
                         ::testing::Values(LengthCase{"empty", 0, 0, false},
                                           LengthCase{"one", 1, 0, true},
                                           LengthCase{"longest", 32767, 0, true},
                                           LengthCase{"tooLong", 32768, 5, false},
                                           LengthCase{"tooLongTop", 65535, 5, false},
                                           LengthCase{"page", 65536, 5, false},
                                           LengthCase{"pageAndMore", 70001, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing folder is error 76, unlike a missing file, which is no error. writesAfterReset also
// checks that all nine reset writes came before the failure.
TEST_F(SamplePlayback, MissingSoundFolderRaises76AfterTheReset) {
  startTrace();
  EXPECT_EQ(errorCodeOf([] { playSample("rev.snd", 110); }), 76);
  EXPECT_TRUE(writesAfterReset(traceLines()).empty());
}

// Opening the file creates it, so its length is 0 and the call ends like one for an empty file,
// leaving a new rev.snd behind.
TEST_F(SamplePlayback, MissingFileIsCreatedEmptyAndPlaysNothing) {
  std::filesystem::create_directories(dir.path() / "sound");
  startTrace();
  playSample("rev.snd", 110);
  EXPECT_TRUE(writesAfterReset(traceLines()).empty());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "sound" / "rev.snd"));
}

// A failed reset stops after its two pulse writes, and playSample goes on with its usual 16. That
// makes 18 writes, with the channel mask at index 2 directly after the pulse. writesAfterReset
// can't be used, since seven of the reset's writes are absent.
TEST_F(SamplePlayback, PlaysOnEvenIfTheDspDoesNotAnswer) {
  card->answerAfterStatusReads = FakeCard::kNever;
  dir.write("sound/one.snd", "\x80");
  startTrace();
  playSample("one.snd", 100);
  const auto writes = writesOf(traceLines());
  ASSERT_EQ(writes.size(), 2u + 16u);
  EXPECT_EQ(writes[2], "W 000A 05");
  EXPECT_EQ(writes.back(), "W 022C 00");
}

// Free memory must not shrink with repeated plays. If an old buffer were kept, each further call
// would cost about 3000 bytes more, so the value after the third call has to equal the one after
// the first.
TEST_F(SamplePlayback, EachSampleFreesThePreviousBufferAfterItsReset) {
  dir.write("sound/a.snd", sampleOf(3000));
  const int32_t before = freeMemory();
  playSample("a.snd", 110);
  EXPECT_LT(freeMemory(), before);
  const int32_t whilePlaying = freeMemory();
  playSample("a.snd", 110);
  playSample("a.snd", 110);
  EXPECT_EQ(freeMemory(), whilePlaying);
}

// Channel 5 with its own matching ports. The reset gives up after its pulse as it does for a
// silent DSP, but here playSample must not go on to program the transfer.
TEST_F(SamplePlayback, ChannelOfTheSecondControllerPlaysNothing) {
  soundBlasterConfig = SoundBlasterConfig{0x220, 7, 5, 0x8B, 0xC4, 0xC6};
  dir.write("sound/one.snd", "\x80");
  startTrace();
  playSample("one.snd", 100);
  EXPECT_EQ(writesOf(traceLines()), (std::vector<std::string>{"W 0226 01", "W 0226 00"}));
}

// The whole trace is compared, reads included. The status read gives 7F, whose clear top bit means
// ready, so D3 follows at once. The write of 20 to port 0x20 acknowledges the interrupt, and no
// reset is made.
TEST_F(SamplePlayback, SpeakerOffWritesD3ThenEndOfInterrupt) {
  startTrace();
  speakerOff();
  EXPECT_EQ(traceLines(), (std::vector<std::string>{"R 022C 7F", "W 022C D3", "W 0020 20"}));
}

}  // namespace
