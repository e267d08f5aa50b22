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

// The sounding stretch of frames [from, to) and its pitch by rising zero crossings.
inline Heard listen(const std::vector<int16_t>& side, int64_t from, int64_t to) {
  Heard h;
  int64_t firstRise = -1, lastRise = -1, rises = 0;
  to = std::min<int64_t>(to, static_cast<int64_t>(side.size()));
  for (int64_t f = from; f < to; ++f) {
    if (side[f] == 0) continue;
    if (h.firstFrame < 0) h.firstFrame = f;
    h.lastFrame = f;
    if (f > from && side[f - 1] < 0 && side[f] > 0) {
      if (firstRise < 0) firstRise = f;
      lastRise = f;
      ++rises;
    }
  }
  if (rises > 1)
    h.frequencyHz = double(rises - 1) * platform::kMixRate / double(lastRise - firstRise);
  return h;
}

// The left channel of a 16-bit stereo WAV file of the capture.
inline std::vector<int16_t> wavLeft(const std::string& file) {
  std::vector<int16_t> left;
  for (size_t at = 44; at + 4 <= file.size(); at += 4)
    left.push_back(static_cast<int16_t>(uint8_t(file[at]) | uint8_t(file[at + 1]) << 8));
  return left;
}

}  // namespace testing_support
