// The card's output stage: the AC-coupled mix lets a frozen operator fade to silence, and a
// sample played at a low rate keeps its pitch and level with its images far below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "platform/machine.h"
#include "platform/opl_synth.h"
#include "platform/platform.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

class FloatRecorder : public platform::SoundSink {
 public:
  void takeFrames(const int16_t* frames, int count) override {
    for (int i = 0; i < count; ++i) left.push_back(frames[2 * i] / 32768.0f);
  }
  std::vector<float> left;
};

float peakOf(const std::vector<float>& s, int64_t from, int64_t to) {
  float peak = 0;
  for (int64_t f = from; f < to; ++f) peak = std::max(peak, std::fabs(s[static_cast<size_t>(f)]));
  return peak;
}

int64_t frameAt(int64_t us) { return platform::SoundMixer::framesDueAt(us); }

class SoundOutput : public MachineTest {
 protected:
  void SetUp() override {
    platform::MachineConfig config;
    config.oplSynth = platform::defaultOplSynth();
    makeMachine(config);
    platform::machine().mixer().addSink(&recorder);
  }
  static int64_t now() { return platform::machine().clock().nowUs(); }
  static void runTo(int64_t us) {
    platform::machine().clock().runUntil(us);
    platform::machine().mixer().finishAt(us);
  }
  static void runOnTo(int64_t us) {
    platform::machine().clock().runUntil(us);
    platform::machine().mixer().advanceTo(us);
  }
  // Plays `samples` bytes from 0x40000 once through DMA channel 1 at `timeConstant`, with the
  // card's master volume full: the controller programmed, then the DSP's single-cycle command.
  static void playFromMemory(int samples, uint8_t timeConstant) {
    const uint8_t last0 = (samples - 1) & 0xFF, last1 = (samples - 1) >> 8;
    for (const auto& [port, value] : std::vector<std::pair<uint16_t, uint8_t>>{{0x0A, 0x05},
                                                                               {0x0C, 0},
                                                                               {0x0B, 0x49},
                                                                               {0x02, 0},
                                                                               {0x02, 0},
                                                                               {0x83, 4},
                                                                               {0x03, last0},
                                                                               {0x03, last1},
                                                                               {0x0A, 0x01},
                                                                               {0x224, 0x22},
                                                                               {0x225, 0xFF}})
      writePort(port, value);
    for (const uint8_t b :
         {uint8_t{0xD1}, uint8_t{0x40}, timeConstant, uint8_t{0x14}, last0, last1}) {
      while (readPort(0x22C) & 0x80) {
      }
      writePort(0x22C, b);
    }
  }
  FloatRecorder recorder;
};

// A loud sustained note, then every register zeroed mid-note as the start-up screen's chip
// reset does: the emulated operator stops where it stands and holds its output level.
TEST_F(SoundOutput, AFrozenOperatorSettlesToSilenceWithinASecond) {
  auto write = [](uint8_t reg, uint8_t value) {
    writePort(0x388, reg);
    writePort(0x389, value);
  };
  for (const auto& [reg, value] : std::vector<std::pair<uint8_t, uint8_t>>{{0x20, 0x01},
                                                                           {0x23, 0x01},
                                                                           {0x40, 0x3F},
                                                                           {0x43, 0x00},
                                                                           {0x60, 0xF0},
                                                                           {0x63, 0xF0},
                                                                           {0x80, 0x00},
                                                                           {0x83, 0x00},
                                                                           {0xC0, 0x01},
                                                                           {0xA0, 0x41},
                                                                           {0xB0, 0x31}})
    write(reg, value);
  constexpr int64_t kResetUs = 300123;
  runOnTo(kResetUs);
  for (int reg = 0x01; reg <= 0xF5; ++reg) write(static_cast<uint8_t>(reg), 0);
  const int64_t resetUs = now();
  runTo(resetUs + 1500000);

  const auto& s = recorder.left;
  ASSERT_GE(s.size(), size_t(frameAt(resetUs + 1500000)));
  // The note sounded, and the reset left a held level that the coupling takes away.
  EXPECT_GT(peakOf(s, frameAt(resetUs) - 4800, frameAt(resetUs)), 0.05f);
  const float heldAfter50Ms = peakOf(s, frameAt(resetUs + 50000), frameAt(resetUs + 60000));
  RecordProperty("levelAfter50ms", std::to_string(heldAfter50Ms));
  EXPECT_GT(heldAfter50Ms, 0.01f);  // the operator did freeze: a silent chip would be at 0
  const float after1s = peakOf(s, frameAt(resetUs + 1000000), frameAt(resetUs + 1500000));
  RecordProperty("levelAfter1s", std::to_string(after1s));
  EXPECT_LT(after1s, 0.002f);
}

// The magnitudes of the Hann-windowed spectrum of s[from, from + n), n a power of two: bin k
// is k * kMixRateHz / n Hz.
std::vector<double> spectrumOf(const std::vector<float>& s, int64_t from, int n) {
  std::vector<std::complex<double>> a(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    a[i] = (0.5 - 0.5 * std::cos(2 * M_PI * i / n)) * s[static_cast<size_t>(from + i)];
  for (int i = 1, j = 0; i < n; ++i) {  // bit reversal, then the butterflies
    int bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (int len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * M_PI / len);
    for (int i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (int k = 0; k < len / 2; ++k, w *= step) {
        const auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
  std::vector<double> magnitude(static_cast<size_t>(n / 2));
  for (int k = 0; k < n / 2; ++k) magnitude[k] = std::abs(a[k]);
  return magnitude;
}

// A 1 kHz tone as sample bytes at time constant 110 (6,849 Hz), through the DSP.
TEST_F(SoundOutput, ALowRateToneKeepsPitchAndLevelWithItsImagesFarBelow) {
  constexpr uint8_t kTimeConstant = 110;
  constexpr double kRateHz = 1e6 / (256 - kTimeConstant);
  constexpr double kToneHz = 1000;
  constexpr int kSamples = 6000;
  constexpr double kAmplitude = 100;  // of 128
  for (int i = 0; i < kSamples; ++i)
    platform::machine().memory().write(
        0x40000 + i,
        static_cast<uint8_t>(128 +
                             std::lround(kAmplitude * std::sin(2 * M_PI * kToneHz * i / kRateHz))));
  playFromMemory(kSamples, kTimeConstant);
  const int64_t startUs = now();
  runTo(startUs + 1000000);

  // The middle of the tone, clear of its start and end.
  constexpr int kWindow = 16384;
  const int64_t from = frameAt(startUs) + 4800;
  ASSERT_LT(from + kWindow, frameAt(startUs) + int64_t(kSamples / kRateHz * platform::kMixRateHz));
  const auto& s = recorder.left;

  // Pitch: rising zero crossings over the window.
  int64_t firstRise = -1, lastRise = -1, rises = 0;
  for (int64_t f = from + 1; f < from + kWindow; ++f)
    if (s[f - 1] < 0 && s[f] >= 0) {
      if (firstRise < 0) firstRise = f;
      lastRise = f;
      ++rises;
    }
  const double pitchHz = double(rises - 1) * platform::kMixRateHz / double(lastRise - firstRise);
  RecordProperty("pitchHz", std::to_string(pitchHz));
  EXPECT_NEAR(pitchHz, kToneHz, 0.01 * kToneHz);

  // Level: the RMS against the sample's own (full-scale DSP output is half the mix's).
  double squares = 0;
  for (int64_t f = from; f < from + kWindow; ++f) squares += double(s[f]) * s[f];
  const double rms = std::sqrt(squares / kWindow);
  const double expectedRms = kAmplitude / 128 * 0.5 / std::sqrt(2.0);
  const double levelDb = 20 * std::log10(rms / expectedRms);
  RecordProperty("levelDb", std::to_string(levelDb));
  EXPECT_NEAR(levelDb, 0, 3);

  // Images: the strongest bin between 5 and 20 kHz against the tone's.
  const std::vector<double> spectrum = spectrumOf(s, from, kWindow);
  const double binHz = double(platform::kMixRateHz) / kWindow;
  const double tone =
      *std::max_element(spectrum.begin() + int(900 / binHz), spectrum.begin() + int(1100 / binHz));
  const auto worst =
      std::max_element(spectrum.begin() + int(5000 / binHz), spectrum.begin() + int(20000 / binHz));
  const double imageDb = 20 * std::log10(*worst / tone);
  RecordProperty("worstImageDb", std::to_string(imageDb));
  RecordProperty("worstImageHz", std::to_string((worst - spectrum.begin()) * binHz));
  EXPECT_LT(imageDb, -30) << "at " << (worst - spectrum.begin()) * binHz << " Hz";
}

}  // namespace

namespace {

// A listener that comes after a stretch nobody heard finds the conversion and the filters at
// rest: nothing held from before the stretch reaches it.
TEST_F(SoundOutput, AListenerAfterADeafStretchHearsNothingStale) {
  constexpr int kSamples = 20000;  // about 0.9 s at tc 0xD3, 23 kHz
  for (int i = 0; i < kSamples; ++i) platform::machine().memory().write(0x40000 + i, 0xF0);
  playFromMemory(kSamples, 0xD3);
  const int64_t startUs = now();
  // Heard for a while, then nobody listens while the held level plays on and ends.
  runOnTo(startUs + 300000);
  ASSERT_GT(peakOf(recorder.left, frameAt(startUs) + 4800, frameAt(startUs) + 9600), 0.1f);
  platform::machine().mixer().removeSink(&recorder);
  runOnTo(startUs + 3000000);
  ASSERT_FALSE(platform::machine().soundBlaster().transferRunning());

  FloatRecorder later;
  platform::machine().mixer().addSink(&later);
  const int64_t heardFromUs = now();
  runTo(heardFromUs + 1000000);
  // A second's frames, every one of them silent.
  ASSERT_GE(later.left.size(), size_t(platform::kMixRateHz));
  EXPECT_EQ(peakOf(later.left, 0, int64_t(later.left.size())), 0.0f);
  platform::machine().mixer().removeSink(&later);
}

}  // namespace
