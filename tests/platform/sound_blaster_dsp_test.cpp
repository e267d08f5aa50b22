// The simulated DSP and mixer through their ports: reset handshake, busy bit, commands,
// transfers, volume and speaker, and an absent card.
#include "platform/sound_blaster_dsp.h"

#include <gtest/gtest.h>

#include "digital/sound_blaster.h"
#include "platform/platform.h"
#include "support/device_fixture.h"
#include "support/frame_capture.h"
#include "support/tone.h"

using namespace testing_support;

namespace {

// Drives the simulated Sound Blaster through its I/O ports and checks status bits, read-back
// bytes, the DMA address and captured audio frames. The helpers send DSP commands one byte at a
// time and set up a single DMA transfer, after which tests run the machine's clock forward and
// look at the result. Port accesses themselves move that clock, so polling loops end and exact
// microsecond checks work. Ports are written for a card at 0x220 on DMA channel 1, and tests that
// need another machine build it first.
class DspTest : public DeviceTest {
 protected:
  static int64_t now() { return platform::machine().clock().nowUs(); }
  static void waitUs(int64_t us) { platform::machine().clock().runUntil(now() + us); }
  // Polls bit 7 of the write port before each byte, and each poll advances the clock, which ends
  // the loop. The busy time after the last byte is not waited out.
  static void command(std::initializer_list<uint8_t> bytes) {
    for (const uint8_t b : bytes) {
      while (readPort(0x22C) & 0x80) {
      }
      writePort(0x22C, b);
    }
  }
  // A DMA transfer on channel 1 of `bytes` at physical 0x40000, and the DSP started on it.
  static void play(const std::vector<uint8_t>& bytes, uint8_t timeConstant, uint8_t volume = 0xFF) {
    for (size_t i = 0; i < bytes.size(); ++i)
      platform::machine().memory().write(0x40000 + static_cast<uint32_t>(i), bytes[i]);
    // Both the DMA controller and the DSP take the length less one: 2000 bytes give 1999, sent as
    // 0xCF then 0x07. The vector must not be empty, or the count wraps to 0xFFFF.
    const uint16_t count = static_cast<uint16_t>(bytes.size() - 1);
    for (const auto& [port, value] : std::vector<std::pair<uint16_t, uint8_t>>{{0x0A, 0x05},
                                                                               {0x0C, 0},
                                                                               {0x0B, 0x49},
                                                                               {0x02, 0},
                                                                               {0x02, 0},
                                                                               {0x83, 4},
                                                                               {0x03, count & 0xFF},
                                                                               {0x03, count >> 8},
                                                                               {0x0A, 0x01},
                                                                               {0x224, 0x22},
                                                                               {0x225, volume}})
      writePort(port, value);
    command({0xD1, 0x40, timeConstant, 0x14, static_cast<uint8_t>(count & 0xFF),
             static_cast<uint8_t>(count >> 8)});
  }
};

TEST_F(DspTest, ResetIsAnsweredWithAAAfterItsDelay) {
  writePort(0x226, 1);
  writePort(0x226, 0);
  const int64_t resetEndUs = now();
  EXPECT_EQ(readPort(0x22E), 0x7F);
  // Stops two microseconds short because each read takes one: the next read falls just before the
  // answer is due and the one after it exactly on time.
  platform::machine().clock().runUntil(resetEndUs + platform::kDspResetAnswerUs - 2);
  EXPECT_EQ(readPort(0x22E) & 0x80, 0x00);  // at resetEnd + delay - 1
  EXPECT_EQ(readPort(0x22E) & 0x80, 0x80);  // at resetEnd + delay
  EXPECT_EQ(readPort(0x22A), 0xAA);
  // Taking the 0xAA empties the read buffer, which clears the data-ready bit.
  EXPECT_EQ(readPort(0x22E) & 0x80, 0x00);
}

TEST_F(DspTest, WriteBufferIsBusyForAShortTimeAfterEachByte) {
  EXPECT_EQ(readPort(0x22C) & 0x80, 0);
  writePort(0x22C, 0xD1);
  const int64_t writtenUs = now();
  int busyReads = 0;
  while (readPort(0x22C) & 0x80) ++busyReads;
  // The read that finds the port free ends the loop uncounted, hence one less than the busy time.
  EXPECT_EQ(busyReads, platform::kDspWriteBusyUs - 1);  // one read a microsecond
  EXPECT_EQ(now() - writtenUs, platform::kDspWriteBusyUs);
}

TEST_F(DspTest, VersionCommandAnswersTwoBytes) {
  command({0xE1});
  ASSERT_EQ(readPort(0x22E) & 0x80, 0x80);
  EXPECT_EQ(readPort(0x22A), platform::kDspVersionMajor);
  EXPECT_EQ(readPort(0x22A), platform::kDspVersionMinor);
  EXPECT_EQ(readPort(0x22E) & 0x80, 0x00);
}

TEST_F(DspTest, SpeakerTimeConstantAndMixerRegisters) {
  auto& dsp = platform::machine().soundBlaster();
  EXPECT_FALSE(dsp.speakerOn());
  // One call carries two commands: 0xD1 turns the speaker on, then 0x40 takes 211 as its time
  // constant.
  command({0xD1, 0x40, 211});
  EXPECT_TRUE(dsp.speakerOn());
  EXPECT_EQ(dsp.timeConstant(), 211);
  command({0xD3});
  EXPECT_FALSE(dsp.speakerOn());
  writePort(0x224, 0x22);
  writePort(0x225, 0x5A);
  EXPECT_EQ(readPort(0x224), 0x22);
  EXPECT_EQ(readPort(0x225), 0x5A);
  // Selecting register 0 and writing to it resets the mixer, so the 0x5A stored above must give
  // way to the reset volume.
  writePort(0x224, 0x00);
  writePort(0x225, 0x00);  // mixer reset
  EXPECT_EQ(dsp.mixerRegister(0x22), platform::kMixerMasterVolumeReset);
}

TEST_F(DspTest, TransferTakesItsBytesAtTheRateAndEndsWithTerminalCount) {
  FrameCapture capture;
  // A constant byte above the 0x80 midpoint makes one flat pulse, whose length in frames shows how
  // long the transfer sounded.
  const std::vector<uint8_t> bytes(2000, 0xC0);
  play(bytes, 156);  // 100 us a sample: 0.2 s
  const int64_t startUs = now();
  FrameCapture::runTo(startUs + 100000);
  auto& dma = platform::machine().dma();
  // After 100000 us at 100 us a byte, 1000 of the 2000 bytes are taken and 1000 remain. The
  // tolerance covers the few microseconds around the start.
  EXPECT_NEAR(0x40000 + 2000 - dma.nextPhysicalAddress(1), 1000, 2);
  FrameCapture::runTo(startUs + 300000);
  EXPECT_FALSE(platform::machine().soundBlaster().transferRunning());
  EXPECT_TRUE(dma.masked(1));
  EXPECT_EQ(dma.nextPhysicalAddress(1), 0x40000u + 2000);
  EXPECT_NEAR(pulseFrames(capture.left), 0.2 * platform::kMixRateHz, 2);
}

TEST_F(DspTest, ResetStopsARunningTransfer) {
  FrameCapture capture;
  // 20000 bytes would last 2 s, so at the final check, 0.5 s in, only the reset can have ended the
  // transfer.
  play(std::vector<uint8_t>(20000, 0xC0), 156);
  const int64_t startUs = now();
  FrameCapture::runTo(startUs + 50000);
  writePort(0x226, 1);
  writePort(0x226, 0);
  // Read straight after the reset, so any byte fetched later would move the address away from it.
  const uint32_t stoppedAt = platform::machine().dma().nextPhysicalAddress(1);
  FrameCapture::runTo(startUs + 500000);
  EXPECT_FALSE(platform::machine().soundBlaster().transferRunning());
  EXPECT_EQ(platform::machine().dma().nextPhysicalAddress(1), stoppedAt);
  EXPECT_NEAR(pulseFrames(capture.left), 0.05 * platform::kMixRateHz, 2);
}

// The high four bits of the volume byte set the left side and the low four the right, so 0xF0
// should sound on the left only.
struct VolumeCase {
  const char* name;
  uint8_t volume;
  bool speaker;
  bool leftSounds, rightSounds;
};
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class DspVolume : public DspTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(DspVolume, MasterVolumeAndSpeakerApply) {
  FrameCapture capture;
  // 500 bytes last 50 ms, well inside the 100 ms run below.
  play(std::vector<uint8_t>(500, 0xFF), 156, GetParam().volume);
  if (!GetParam().speaker) command({0xD3});
  FrameCapture::runTo(now() + 100000);
  const int left = *std::max_element(capture.left.begin(), capture.left.end());
  const int right = *std::max_element(capture.right.begin(), capture.right.end());
  EXPECT_EQ(left > 0, GetParam().leftSounds);
  EXPECT_EQ(right > 0, GetParam().rightSounds);
  if (GetParam().volume == 0xFF && GetParam().speaker) {
    EXPECT_EQ(left, right);
  }
  // Muted or not, the transfer has run to its end.
  EXPECT_FALSE(platform::machine().soundBlaster().transferRunning());
}

INSTANTIATE_TEST_SUITE_P(Settings, DspVolume,
                         ::testing::Values(VolumeCase{"fullVolume", 0xFF, true, true, true},
                                           VolumeCase{"leftOnly", 0xF0, true, true, false},
                                           VolumeCase{"rightOnly", 0x0F, true, false, true},
                                           VolumeCase{"volumeZero", 0x00, true, false, false},
                                           VolumeCase{"speakerOff", 0xFF, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DspTest, QuieterMasterVolumeGivesASmallerLevel) {
  std::vector<int> peaks;
  for (const uint8_t volume : {0xFF, 0xCC, 0x99, 0x11}) {
    FrameCapture::runTo(now() + 1000000);  // the last pulse's fall settles on the AC-coupled output
    // A fresh capture for each volume keeps the louder pulses before it out of this peak.
    FrameCapture capture;
    play(std::vector<uint8_t>(200, 0xFF), 156, volume);
    FrameCapture::runTo(now() + 50000);
    peaks.push_back(*std::max_element(capture.left.begin(), capture.left.end()));
  }
  // Read backwards, the peaks must not fall from quietest to loudest; equal neighbours would pass.
  EXPECT_TRUE(std::is_sorted(peaks.rbegin(), peaks.rend()));
  EXPECT_GT(peaks.back(), 0);
  EXPECT_LT(peaks.back(), peaks.front() / 10);
}

TEST_F(DspTest, MaskedChannelStallsTheDspUntilUnmasked) {
  FrameCapture capture;
  play(std::vector<uint8_t>(1000, 0xC0), 156);  // 0.1 s
  // Masks channel 1 right after the start; the 200 ms that follow are twice what the transfer
  // needs, so it is still running only because it gets no bytes.
  writePort(0x0A, 0x05);
  FrameCapture::runTo(now() + 200000);
  EXPECT_TRUE(platform::machine().soundBlaster().transferRunning());
  writePort(0x0A, 0x01);
  FrameCapture::runTo(now() + 200000);
  EXPECT_FALSE(platform::machine().soundBlaster().transferRunning());
  // The address ends exactly 1000 bytes on, so the stall neither skipped nor repeated any.
  EXPECT_EQ(platform::machine().dma().nextPhysicalAddress(1), 0x40000u + 1000);
}

TEST_F(DspTest, AbsentCardReadsFFAndFailsTheReset) {
  platform::MachineConfig config;
  config.soundBlasterPresent = false;
  makeMachine(config);
  // The driver's own settings are filled in by hand, so that resetDsp looks for a card where this
  // machine has none.
  soundBlasterConfig.basePort = 0x220;
  soundBlasterConfig.dmaChannel = 1;
  for (const uint16_t port : {0x224, 0x225, 0x22A, 0x22C, 0x22E})
    EXPECT_EQ(readPort(port), 0xFF) << port;
  startTrace();
  EXPECT_EQ(resetDsp(), 0);
  const auto trace = traceLines();
  EXPECT_EQ(trace.back(), "R 022A FF");  // the first status read shows a byte, which is no 0xAA
}

TEST_F(DspTest, CardAtAnotherBasePort) {
  platform::MachineConfig config;
  config.soundBlasterPort = 0x240;
  makeMachine(config);
  soundBlasterConfig.basePort = 0x240;
  soundBlasterConfig.dmaChannel = 1;
  // resetDsp returns -1 on success and 0 on failure, and a successful reset also leaves the
  // speaker on.
  EXPECT_EQ(resetDsp(), -1);
  EXPECT_TRUE(platform::machine().soundBlaster().speakerOn());
  // Pointing the driver back at 0x220, where this machine has no card, must make the same reset
  // fail.
  soundBlasterConfig.basePort = 0x220;
  EXPECT_EQ(resetDsp(), 0);
}

}  // namespace
