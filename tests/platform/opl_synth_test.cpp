// FM synthesis: every emulator plays the OPL2 pitch formula, the default locks the waveforms as
// an OPL2 does, and the chip's sound starts on the sample of the write that keys it on.
#include "platform/opl_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/machine.h"
#include "platform/platform.h"
#include "support/device_fixture.h"

using namespace testing_support;

namespace {

constexpr int kFNumber = 0x241;
constexpr int kBlock = 4;

double oplFrequencyHz(int fNumber, int block) {
  return fNumber * double(platform::kOplChipRateHz) / std::pow(2.0, 20 - block);
}

// Channel 0 holding one note: a silent modulator and a carrier of waveform 1 (half sine).
const std::vector<std::pair<uint8_t, uint8_t>> kHalfSineNote = {
    {0x20, 0x21},
    {0x23, 0x21},
    {0x40, 0x3F},
    {0x43, 0x00},
    {0x60, 0xF0},
    {0x63, 0xF0},
    {0x80, 0x0F},
    {0x83, 0x0F},
    {0xE3, 0x01},
    {0xC0, 0x01},
    {0xA0, kFNumber & 0xFF},
    {0xB0, 0x20 | kBlock << 2 | kFNumber >> 8}};

// Positive-going zero crossings per second.
double measuredFrequencyHz(const std::vector<float>& samples, int rateHz) {
  int crossings = 0;
  for (size_t i = 1; i < samples.size(); ++i)
    if (samples[i - 1] <= 0 && samples[i] > 0) ++crossings;
  return crossings * double(rateHz) / samples.size();
}

// How much of the wave lies below zero, against above.
double negativeShare(const std::vector<float>& samples) {
  double above = 0, below = 0;
  for (float s : samples) (s > 0 ? above : below) += std::fabs(s);
  return below / (above + below);
}

std::vector<float> renderNote(const std::string& name, bool waveformSelect, int count) {
  auto synth = platform::makeOplSynth(name);
  synth->write(0x01, waveformSelect ? 0x20 : 0x00);
  for (const auto& [reg, value] : kHalfSineNote) synth->write(reg, value);
  std::vector<int16_t> raw(count);
  synth->render(raw.data(), count);
  // The attack is left out.
  return std::vector<float>(raw.begin() + count / 4, raw.end());
}

class EachEmulator : public ::testing::TestWithParam<std::string> {};

double peak(const std::vector<float>& samples) {
  float p = 0;
  for (float s : samples) p = std::max(p, std::fabs(s));
  return p;
}

TEST_P(EachEmulator, PlaysTheOpl2PitchOfItsFNumberAndBlock) {
  const auto samples = renderNote(GetParam(), false, platform::kOplChipRateHz);
  // As loud as the default, within a few percent.
  const double level =
      peak(renderNote(platform::defaultOplSynth(), false, platform::kOplChipRateHz));
  EXPECT_NEAR(peak(samples), level, level * 0.05);
  EXPECT_NEAR(measuredFrequencyHz(samples, platform::kOplChipRateHz),
              oplFrequencyHz(kFNumber, kBlock), oplFrequencyHz(kFNumber, kBlock) * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Opl, EachEmulator, ::testing::ValuesIn([] {
                           std::vector<std::string> names;
                           for (const auto& e : platform::oplSynths()) names.push_back(e.name);
                           return names;
                         }()),
                         [](const auto& info) { return info.param; });

TEST(OplDefault, PlaysASineUntilWaveformSelectIsEnabled) {
  const std::string& name = platform::defaultOplSynth();
  EXPECT_GT(negativeShare(renderNote(name, false, 20000)), 0.45);
  EXPECT_LT(negativeShare(renderNote(name, true, 20000)), 0.01);
}

TEST(OplSynths, UnknownNamesAreRefused) {
  EXPECT_FALSE(platform::hasOplSynth("opl9"));
  EXPECT_EQ(platform::makeOplSynth("opl9"), nullptr);
  EXPECT_TRUE(platform::hasOplSynth(platform::defaultOplSynth()));
}

class FrameRecorder : public platform::SoundSink {
 public:
  void takeFrames(const int16_t* frames, int count) override {
    for (int i = 0; i < count; ++i) left.push_back(frames[2 * i] / 32768.0f);
  }
  std::vector<float> left;
};

class ChipSound : public DeviceTest {
 protected:
  void SetUp() override {
    platform::MachineConfig config;
    config.oplSynth = platform::defaultOplSynth();
    makeMachine(config);
    platform::machine().mixer().addSink(&recorder);
  }
  static void writeRegister(uint8_t reg, uint8_t value) {
    writePort(0x388, reg);
    writePort(0x389, value);
  }
  FrameRecorder recorder;
};

TEST_F(ChipSound, TheNoteStartsAtItsKeyOnAndSoundsAtItsPitchAtTheMixRate) {
  auto& m = platform::machine();
  for (size_t i = 0; i + 1 < kHalfSineNote.size(); ++i)
    writeRegister(kHalfSineNote[i].first, kHalfSineNote[i].second);
  m.clock().runUntil(123457);
  writeRegister(kHalfSineNote.back().first, kHalfSineNote.back().second);
  const int64_t keyOnFrame = platform::SoundMixer::framesDueAt(m.clock().nowUs());
  m.clock().runUntil(m.clock().nowUs() + 500000);
  m.mixer().advanceTo(m.clock().nowUs());

  ASSERT_GT(recorder.left.size(), size_t(keyOnFrame + platform::kMixRateHz / 4));
  // Silence before the key-on, but for the band-limited conversion's faint pre-echo just ahead
  // of the note (its filter reaches kConversionReachFrames either side; -60 dB at most).
  constexpr int64_t kConversionReachFrames = 48;
  for (int64_t f = 0; f < keyOnFrame - kConversionReachFrames; ++f)
    ASSERT_EQ(recorder.left[f], 0.0f) << "frame " << f;
  // (keyOnFrame - 1 holds the key-on itself: it came within that frame.)
  for (int64_t f = keyOnFrame - kConversionReachFrames; f < keyOnFrame - 1; ++f)
    ASSERT_LE(std::fabs(recorder.left[f]), 0.001f) << "frame " << f;
  float early = 0;
  for (int64_t f = keyOnFrame; f < keyOnFrame + 8; ++f)
    early = std::max(early, std::fabs(recorder.left[f]));
  EXPECT_GT(early, 0.0f);
  const std::vector<float> held(recorder.left.begin() + keyOnFrame + 2400, recorder.left.end());
  EXPECT_NEAR(measuredFrequencyHz(held, platform::kMixRateHz), oplFrequencyHz(kFNumber, kBlock),
              oplFrequencyHz(kFNumber, kBlock) * 0.01);
}

TEST_F(ChipSound, AnAbsentChipAddsNothing) {
  platform::MachineConfig config;
  config.fmPresent = false;
  config.oplSynth = platform::defaultOplSynth();
  auto& m = makeMachine(config);
  m.mixer().addSink(&recorder);
  for (const auto& [reg, value] : kHalfSineNote) writeRegister(reg, value);
  m.clock().runUntil(100000);
  m.mixer().advanceTo(m.clock().nowUs());
  ASSERT_FALSE(recorder.left.empty());
  for (float s : recorder.left) ASSERT_EQ(s, 0.0f);
}

}  // namespace
