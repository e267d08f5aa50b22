// The chip's rate conversion: the filter's phases in the order of the cycle, each frame a dot
// product summed in one fixed order, so that every host computes the same frames.
#include "platform/chip_rate_converter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/opl_synth.h"
#include "platform/sound_mixer.h"

namespace platform {
namespace {

constexpr int kHalfTaps = ChipRateConverter::kTaps / 2;
static_assert(ChipRateConverter::kTaps % 4 == 0, "the dot product takes four taps a step");
static_assert(int64_t{kMixRateHz} * ChipRateConverter::kInputSamplesPerCycle ==
                  int64_t{kOplChipRateHz} * ChipRateConverter::kOutputFramesPerCycle,
              "the cycle is the two rates' ratio");
// The low-pass edge, in cycles per chip sample: the mix's Nyquist frequency.
constexpr double kCutoff = 0.5 * kMixRateHz / kOplChipRateHz;
// The Kaiser window's shape for a stop band about 100 dB down.
constexpr double kKaiserBeta = 10.06;

using Floats4 = float __attribute__((vector_size(16)));

struct Phases {
  std::array<std::array<float, ChipRateConverter::kTaps>, ChipRateConverter::kOutputFramesPerCycle>
      taps;
  // How many chip samples the centre moves on after each frame of the cycle: 1 or 2.
  std::array<uint8_t, ChipRateConverter::kOutputFramesPerCycle> advance;
};

// The zeroth-order modified Bessel function, by its series.
double besselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 50 && term > 1e-12 * sum; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

// The Kaiser window over |x| <= 1, looked up between points this close: the table costs a few
// thousand Bessel sums where every tap would cost one (160,000 of them at start-up), and its
// straight-line steps are a millionth of the window, far below the stop band.
constexpr int kWindowPoints = 4096;

const std::array<double, kWindowPoints + 1>& kaiserWindow() {
  static const auto kWindow = [] {
    std::array<double, kWindowPoints + 1> w{};
    for (int i = 0; i <= kWindowPoints; ++i) {
      const double x = static_cast<double>(i) / kWindowPoints;
      w[static_cast<size_t>(i)] =
          besselI0(kKaiserBeta * std::sqrt(1.0 - x * x)) / besselI0(kKaiserBeta);
    }
    return w;
  }();
  return kWindow;
}

double windowAt(double distance) {
  const double at = std::fabs(distance) / kHalfTaps * kWindowPoints;
  if (at >= kWindowPoints) return 0.0;
  const int i = static_cast<int>(at);
  const double f = at - i;
  const auto& w = kaiserWindow();
  return w[static_cast<size_t>(i)] * (1.0 - f) + w[static_cast<size_t>(i) + 1] * f;
}

// One phase's windowed-sinc taps, at distances first, first + 1, ... chip samples from the
// frame's time; the sines step along by rotation, two library calls a phase.
void phaseTaps(double first, double* taps) {
  const double step = 2.0 * M_PI * kCutoff;
  double s = std::sin(step * first), c = std::cos(step * first);
  const double stepSin = std::sin(step), stepCos = std::cos(step);
  for (int t = 0; t < ChipRateConverter::kTaps; ++t) {
    const double distance = first + t;
    const double arg = step * distance;
    const double sinc = std::fabs(arg) < 1e-12 ? 1.0 : s / arg;
    taps[t] = 2.0 * kCutoff * sinc * windowAt(distance);
    const double next = s * stepCos + c * stepSin;
    c = c * stepCos - s * stepSin;
    s = next;
  }
}

// Frame r of the cycle lies r * 4,143 / 4,000 chip samples after the cycle's first; each
// phase's taps sum to one, so a held level passes unchanged whatever the phase.
Phases makePhases() {
  Phases p{};
  constexpr int kOut = ChipRateConverter::kOutputFramesPerCycle;
  constexpr int kIn = ChipRateConverter::kInputSamplesPerCycle;
  for (int r = 0; r < kOut; ++r) {
    const int64_t place = int64_t{r} * kIn;
    const double fraction = static_cast<double>(place % kOut) / kOut;
    double taps[ChipRateConverter::kTaps];
    phaseTaps(-(kHalfTaps - 1) - fraction, taps);
    double sum = 0.0;
    for (double tap : taps) sum += tap;
    for (int t = 0; t < ChipRateConverter::kTaps; ++t)
      p.taps[static_cast<size_t>(r)][static_cast<size_t>(t)] = static_cast<float>(taps[t] / sum);
    p.advance[static_cast<size_t>(r)] = static_cast<uint8_t>((place + kIn) / kOut - place / kOut);
  }
  return p;
}

const Phases& phases() {
  static const Phases kPhases = makePhases();
  return kPhases;
}

}  // namespace

ChipRateConverter::ChipRateConverter() {
  phases();
  restart();
}

void ChipRateConverter::restart() {
  input_.assign(kHalfTaps - 1, 0.0f);
  step_ = 0;
  centre_ = kHalfTaps - 1;
  lastSound_ = -1;
}

float ChipRateConverter::outputAt(size_t first) const {
  const float* taps = phases().taps[static_cast<size_t>(step_)].data();
  const float* samples = input_.data() + first;
  Floats4 sum = {0, 0, 0, 0};
  for (int t = 0; t < kTaps; t += 4) {
    Floats4 a, b;
    std::memcpy(&a, taps + t, sizeof a);
    std::memcpy(&b, samples + t, sizeof b);
    sum += a * b;
  }
  return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}

void ChipRateConverter::process(const float* in, int count, std::vector<float>& out) {
  for (int i = 0; i < count; ++i) {
    if (in[i] != 0.0f) lastSound_ = static_cast<int64_t>(input_.size()) + i;
  }
  input_.insert(input_.end(), in, in + count);
  const Phases& p = phases();
  while (centre_ + kHalfTaps < input_.size()) {
    const size_t first = centre_ - (kHalfTaps - 1);
    // A filter over silence only gives silence: nothing to add up.
    out.push_back(static_cast<int64_t>(first) > lastSound_ ? 0.0f : outputAt(first));
    centre_ += p.advance[static_cast<size_t>(step_)];
    step_ = step_ + 1 == kOutputFramesPerCycle ? 0 : step_ + 1;
  }
  const size_t drop = centre_ - (kHalfTaps - 1);
  input_.erase(input_.begin(), input_.begin() + static_cast<ptrdiff_t>(drop));
  centre_ -= drop;
  lastSound_ = std::max<int64_t>(-1, lastSound_ - static_cast<int64_t>(drop));
}

}  // namespace platform
