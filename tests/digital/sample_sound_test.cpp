// What playSample sounds like in the mixed output: rate, duration, pitch, cut-off, and that
// only the sample's own bytes are ever played.
#include <gtest/gtest.h>

#include <cmath>

#include "digital/sample_playback.h"
#include "digital/sound_blaster.h"
#include "host/outputs/wav_capture.h"
#include "platform/platform.h"
#include "support/frame_capture.h"
#include "support/machine_fixture.h"
#include "support/memory_filler.h"
#include "support/tone.h"

using namespace testing_support;

namespace {

int64_t now() { return platform::machine().clock().nowUs(); }

// The output frame due at a clock time. Captured frames count from clock zero, so the result
// compares directly with positions in capture->left.
int64_t frameAt(int64_t us) { return platform::SoundMixer::framesDueAt(us); }

class SampleSound : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // Set directly, so these tests do not depend on a BLASTER variable. The base SetUp has to run
    // first; TearDown goes in the reverse order.
    soundBlasterConfig = SoundBlasterConfig{0x220, 7, 1, 0x83, 0x02, 0x03};
    capture = std::make_unique<FrameCapture>();
  }
  void TearDown() override {
    capture.reset();
    MachineTest::TearDown();
  }
  std::unique_ptr<FrameCapture> capture;
};

// rateHz is 1000000 / (256 - timeConstant): 211 gives 45 microseconds a sample, about 22222 Hz,
// and 100 gives 156 microseconds, about 6410 Hz.
struct RateCase {
  const char* name;
  int16_t timeConstant;
  double rateHz;
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class SampleRates : public SampleSound, public ::testing::WithParamInterface<RateCase> {};

TEST_P(SampleRates, DurationAndPitchFollowTheTimeConstant) {
  constexpr int kSamples = 4000;
  dir.write("sound/tone.snd", toneOf(kSamples));
  playSample("tone.snd", GetParam().timeConstant);
  // Read after playSample returns, since the call itself can take simulated time.
  const int64_t startedUs = now();
  // Two seconds outlast the slowest case: 4000 samples at 156 microseconds are 0.624 s.
  FrameCapture::runTo(startedUs + 2000000);
  const Heard h = listen(capture->left, 0, static_cast<int64_t>(capture->left.size()));
  const double rate = GetParam().rateHz;
  const double seconds = double(h.lastFrame - h.firstFrame + 1) / platform::kMixRateHz;
  EXPECT_NEAR(seconds, kSamples / rate, 0.01 * kSamples / rate);
  EXPECT_NEAR(h.frequencyHz, rate / kTonePeriodSamples, 0.01 * rate / kTonePeriodSamples);
  EXPECT_NEAR(h.firstFrame, frameAt(startedUs), 2);
  EXPECT_EQ(capture->left, capture->right);
}

INSTANTIATE_TEST_SUITE_P(TimeConstants, SampleRates,
                         ::testing::Values(RateCase{"constant211", 211, 1e6 / 45},
                                           RateCase{"constant100", 100, 1e6 / 156},
                                           RateCase{"constant110", 110, 1e6 / 146},
                                           RateCase{"constant150", 150, 1e6 / 106}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SampleSound, LaterSampleCutsTheFirstShort) {
  dir.write("sound/long.snd", toneOf(8000));   // 1.25 s at time constant 100
  dir.write("sound/short.snd", toneOf(2000));  // 0.09 s at 211
  playSample("long.snd", 100);
  // Stops 0.3 s into a sample of 1.25 s, so about 0.95 s of it would still be heard if the second
  // call did not end it.
  FrameCapture::runTo(now() + 300000);
  const int64_t cutUs = now();
  playSample("short.snd", 211);
  const int64_t secondUs = now();
  FrameCapture::runTo(now() + 2000000);

  const Heard first = listen(capture->left, 0, frameAt(cutUs));
  // The window for silence opens kOutputRingFrames after the cut and closes a frame before the
  // second start; a firstFrame of -1 means nothing was heard in it.
  const Heard between =
      listen(capture->left, frameAt(cutUs) + kOutputRingFrames, frameAt(secondUs) - 1);
  const Heard second =
      listen(capture->left, frameAt(secondUs) - 1, static_cast<int64_t>(capture->left.size()));
  EXPECT_NEAR(first.frequencyHz, 1e6 / 156 / kTonePeriodSamples,
              0.01 * 1e6 / 156 / kTonePeriodSamples);
  EXPECT_GE(first.lastFrame, frameAt(cutUs) - 2);
  EXPECT_EQ(between.firstFrame, -1);  // the reset silenced the first sample
  EXPECT_NEAR(second.frequencyHz, 1e6 / 45 / kTonePeriodSamples,
              0.01 * 1e6 / 45 / kTonePeriodSamples);
  // Nothing of the first sample comes back after the second has ended.
  EXPECT_NEAR(second.lastFrame - second.firstFrame + 1, 2000 * 45e-6 * platform::kMixRateHz,
              0.01 * 2000 * 45e-6 * platform::kMixRateHz);
}

TEST_F(SampleSound, PlaysOnlyTheSampleBufferEvenAtA64KiBBoundary) {
  // Memory around the buffer is zero, the loudest negative level; the sample is all positive.
  fillMemoryBelow(0x2FF0);  // 3,000 bytes from 0x2FF00 would cross into 0x30000
  constexpr int kSamples = 3000;
  // 0xC0 is 64 above the 8-bit midpoint of 128, while a zero byte is 128 below it, so a stray zero
  // would swing twice as far.
  dir.write("sound/up.snd", std::string(kSamples, '\xC0'));
  // Time constant 156 is 100 microseconds a sample, so the pulse lasts 0.3 s.
  playSample("up.snd", 156);
  FrameCapture::runTo(now() + 1000000);
  const auto& left = capture->left;
  // The output is AC-coupled: the sample's end falls as far below zero as its start rose above
  // it, and a zero byte played would fall further.
  const auto [lowest, highest] = std::minmax_element(left.begin(), left.end());
  EXPECT_GE(*lowest, -*highest * 1.05);
  EXPECT_NEAR(pulseFrames(left), kSamples * 100e-6 * platform::kMixRateHz, 2);
  // Channel 1 stands exactly kSamples bytes past 0x30000: the buffer was placed at the boundary,
  // not in the 256 bytes left below it, and the transfer went no further than the sample.
  EXPECT_EQ(platform::machine().dma().nextPhysicalAddress(1), 0x30000u + kSamples);
}

TEST_F(SampleSound, WavCaptureHoldsBothRatesOneAfterTheOther) {
  dir.write("sound/tone.snd", toneOf(4000));
  const std::string wavPath = (dir.path() / "capture.wav").string();
  {
    // Detached from the mixer and finished inside this block, so the file is complete before it is
    // read back.
    host::WavCapture wav;
    ASSERT_EQ(wav.open(wavPath), "");
    platform::machine().mixer().addSink(&wav);
    playSample("tone.snd", 211);
    FrameCapture::runTo(now() + 500000);
    playSample("tone.snd", 100);
    FrameCapture::runTo(now() + 1000000);
    platform::machine().mixer().removeSink(&wav);
    ASSERT_TRUE(wav.finish());
  }
  const std::string file = readFile(wavPath);
  ASSERT_GT(file.size(), 44u);
  const std::vector<int16_t> left = wavLeft(file);
  // Equal lengths show that the WAV missed no frame although it was attached after the capture, so
  // clock times index it too.
  EXPECT_EQ(left.size(), capture->left.size());
  // Falls in the silence between the samples: the first lasts 4000 * 45 microseconds = 0.18 s, and
  // the second starts only after the 0.5 s run.
  const int64_t half = frameAt(500000);
  const Heard fast = listen(left, 0, half),
              slow = listen(left, half, static_cast<int64_t>(left.size()));
  const struct {
    const Heard& heard;
    double rate;
  } parts[] = {{fast, 1e6 / 45}, {slow, 1e6 / 156}};
  for (const auto& part : parts) {
    const double seconds =
        double(part.heard.lastFrame - part.heard.firstFrame + 1) / platform::kMixRateHz;
    EXPECT_NEAR(seconds, 4000 / part.rate, 0.01 * 4000 / part.rate);
    EXPECT_NEAR(part.heard.frequencyHz, part.rate / kTonePeriodSamples,
                0.01 * part.rate / kTonePeriodSamples);
  }
  // With BLIMZ_KEEP_WAV set to a path, the capture is copied there for listening, replacing a file
  // of that name.
  if (const char* keep = std::getenv("BLIMZ_KEEP_WAV"))
    std::filesystem::copy_file(wavPath, keep, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
