// The chip's rate conversion: tones across the audible band keep their level, everything else
// the conversion adds is more than 90 dB down, and the frames do not depend on how the input
// was cut into pieces.
#include "platform/chip_rate_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/opl_synth.h"
#include "platform/sound_mixer.h"

namespace {

using platform::ChipRateConverter;

std::vector<float> chipTone(double hz, int count) {
  std::vector<float> in(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    in[static_cast<size_t>(i)] =
        static_cast<float>(0.5 * std::sin(2 * M_PI * hz * i / platform::kOplChipRateHz));
  return in;
}

struct ToneFit {
  double levelDb;     // the tone's level against the input's
  double residualDb;  // all else, against the tone
};

// Fits a sine and a cosine of the tone's frequency at the mix rate to the frames, and measures
// what is left over: images, aliases and the filter's ripple around the tone.
ToneFit fitTone(const std::vector<float>& out, double hz, size_t from, size_t to) {
  double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
  for (size_t k = from; k < to; ++k) {
    const double w = 2 * M_PI * hz * static_cast<double>(k) / platform::kMixRateHz;
    const double s = std::sin(w), c = std::cos(w);
    ss += s * s, cc += c * c, sc += s * c, ys += out[k] * s, yc += out[k] * c;
  }
  const double det = ss * cc - sc * sc;
  const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
  double residual = 0;
  for (size_t k = from; k < to; ++k) {
    const double w = 2 * M_PI * hz * static_cast<double>(k) / platform::kMixRateHz;
    const double e = out[k] - (a * std::sin(w) + b * std::cos(w));
    residual += e * e;
  }
  const double amplitude = std::hypot(a, b);
  const double residualRms = std::sqrt(residual / static_cast<double>(to - from));
  return {20 * std::log10(amplitude / 0.5), 20 * std::log10(residualRms / (amplitude / M_SQRT2))};
}

TEST(ChipRateConverter, PassesTheAudibleBandFlatAndAddsNothingWithin90Db) {
  double worstResidualDb = -300, worstLevelDb = 0;
  for (double hz : {50.0, 440.0, 1000.0, 3150.0, 7000.0, 12000.0, 16000.0, 19500.0}) {
    ChipRateConverter converter;
    const std::vector<float> in = chipTone(hz, platform::kOplChipRateHz / 2);
    std::vector<float> out;
    converter.process(in.data(), static_cast<int>(in.size()), out);
    ASSERT_GT(out.size(), 20000u);
    const ToneFit fit = fitTone(out, hz, 1000, out.size() - 100);
    EXPECT_NEAR(fit.levelDb, 0.0, 0.01) << hz << " Hz";
    EXPECT_LT(fit.residualDb, -90.0) << hz << " Hz";
    worstResidualDb = std::max(worstResidualDb, fit.residualDb);
    if (std::fabs(fit.levelDb) > std::fabs(worstLevelDb)) worstLevelDb = fit.levelDb;
  }
  RecordProperty("worstResidualDb", std::to_string(worstResidualDb));
  RecordProperty("worstLevelDb", std::to_string(worstLevelDb));
}

TEST(ChipRateConverter, GivesFourThousandFramesForEvery4143SamplesWhateverTheCuts) {
  const std::vector<float> in = chipTone(997.0, 3 * ChipRateConverter::kInputSamplesPerCycle);
  ChipRateConverter whole, pieces;
  std::vector<float> wholeOut, piecesOut;
  whole.process(in.data(), static_cast<int>(in.size()), wholeOut);
  for (size_t at = 0, size = 1; at < in.size(); at += size, size = size * 3 % 1000 + 1)
    pieces.process(in.data() + at, static_cast<int>(std::min(size, in.size() - at)), piecesOut);
  EXPECT_EQ(wholeOut, piecesOut);
  // Every frame whose filter reaches past the input's end is still held back.
  const size_t expected =
      3 * ChipRateConverter::kOutputFramesPerCycle - ChipRateConverter::kTaps / 2 * 4000 / 4143 - 1;
  EXPECT_NEAR(static_cast<double>(wholeOut.size()), static_cast<double>(expected), 1.0);
}

TEST(ChipRateConverter, StartsAtTheFirstSampleAndGivesExactSilenceForSilence) {
  ChipRateConverter converter;
  std::vector<float> in(4000, 0.0f), out;
  converter.process(in.data(), static_cast<int>(in.size()), out);
  for (float s : out) ASSERT_EQ(s, 0.0f);
  // After a restart an impulse at the first sample peaks in the first frame.
  converter.restart();
  out.clear();
  in[0] = 1.0f;
  converter.process(in.data(), static_cast<int>(in.size()), out);
  ASSERT_GT(out.size(), 100u);
  for (size_t k = 1; k < out.size(); ++k) EXPECT_LT(std::fabs(out[k]), out[0]) << "frame " << k;
  for (size_t k = ChipRateConverter::kTaps; k < out.size(); ++k) ASSERT_EQ(out[k], 0.0f);
}

}  // namespace
