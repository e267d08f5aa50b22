// A test tone as a sample file, and what a captured stream holds of it.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound_mixer.h"

namespace testing_support {

constexpr int kTonePeriodSamples = 20;
// A frame sounds when it stands above -48 dB of full scale: below that lie the ringing of the
// band-limited conversion and the output filters, and the settling of the AC-coupled output.
constexpr int kHeardLevel = 128;

// After a sound is cut off, the band-limited conversion rings on for half its filter, 40 of the
// sample's own samples: at time constant 100 (156 us a sample) at most this many frames.
constexpr int kOutputRingFrames = 320;

inline bool heard(int16_t s) { return s > kHeardLevel || s < -kHeardLevel; }

inline std::string toneOf(int samples) {
  std::string bytes(static_cast<size_t>(samples), '\0');
  for (int i = 0; i < samples; ++i)
    bytes[static_cast<size_t>(i)] = static_cast<char>(
        128 + std::lround(100 * std::sin(2 * M_PI * (i + 0.5) / kTonePeriodSamples)));
  return bytes;
}

struct Heard {
  int64_t firstFrame = -1, lastFrame = -1;
  double frequencyHz = 0;
};

// The sounding stretch of frames [from, to) and its pitch by rising crossings, taken from
// below -kHeardLevel to above +kHeardLevel so that the output's settling adds none.
inline Heard listen(const std::vector<int16_t>& side, int64_t from, int64_t to) {
  Heard h;
  int64_t firstRise = -1, lastRise = -1, rises = 0;
  bool low = false;
  to = std::min<int64_t>(to, static_cast<int64_t>(side.size()));
  for (int64_t f = from; f < to; ++f) {
    if (!heard(side[f])) continue;
    if (h.firstFrame < 0) h.firstFrame = f;
    h.lastFrame = f;
    if (side[f] < 0) {
      low = true;
    } else if (low) {
      low = false;
      if (firstRise < 0) firstRise = f;
      lastRise = f;
      ++rises;
    }
  }
  if (rises > 1)
    h.frequencyHz = double(rises - 1) * platform::kMixRateHz / double(lastRise - firstRise);
  return h;
}

// A held level through the AC-coupled output: a step up where it starts, a step down where
// it ends, whatever the droop between. The frames from the steepest rise to the steepest fall.
inline int64_t pulseFrames(const std::vector<int16_t>& side) {
  int64_t rise = 0, fall = 0;
  int riseStep = 0, fallStep = 0;
  for (size_t f = 1; f < side.size(); ++f) {
    const int step = side[f] - side[f - 1];
    if (step > riseStep) riseStep = step, rise = static_cast<int64_t>(f);
    if (step < fallStep) fallStep = step, fall = static_cast<int64_t>(f);
  }
  return fall - rise;
}

// The left channel of a 16-bit stereo WAV file of the capture.
inline std::vector<int16_t> wavLeft(const std::string& file) {
  std::vector<int16_t> left;
  for (size_t at = 44; at + 4 <= file.size(); at += 4)
    left.push_back(static_cast<int16_t>(uint8_t(file[at]) | uint8_t(file[at + 1]) << 8));
  return left;
}

}  // namespace testing_support
