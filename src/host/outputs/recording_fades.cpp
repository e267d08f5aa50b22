// The fades at a hotkey recording's two ends.
#include "host/outputs/recording_fades.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace host {
namespace {

// Shapes a sound stream on its way to another sink: it drops the leading frames asked for, fades
// in the first ones passed on and always holds back the newest few. Those held frames let finish
// fade out an end that is not known in advance.
constexpr int kChannels = platform::kMixChannels;

// A raised-cosine ramp: 0 at step 0, 1 at `steps`, with no corner at either end.
double ramp(int64_t step, int steps) {
  if (step >= steps) return 1;
  return 0.5 - 0.5 * std::cos(M_PI * double(step) / steps);
}

int16_t scaled(int16_t sample, double gain) {
  return static_cast<int16_t>(std::lrint(sample * gain));
}

}  // namespace

void FadedRecording::takeFrames(const int16_t* frames, int count) {
  const int skipped = std::min(skip_, count);
  skip_ -= skipped;
  frames += static_cast<size_t>(skipped) * kChannels;
  count -= skipped;
  if (count <= 0) return;
  held_.insert(held_.end(), frames, frames + static_cast<size_t>(count) * kChannels);
  const size_t keep = static_cast<size_t>(kRecordingFadeFrames) * kChannels;
  // Until more than one fade's length has gathered, nothing reaches the sink.
  if (held_.size() <= keep) return;
  const size_t goes = held_.size() - keep;
  going_.assign(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(goes));
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(goes));
  passOn(going_.data(), static_cast<int>(goes / kChannels));
}

void FadedRecording::finish() {
  const int count = static_cast<int>(held_.size() / kChannels);
  for (int f = 0; f < count; ++f)
    for (int c = 0; c < kChannels; ++c) {
      // The gain falls to exactly 0 on the last frame: four held frames get about 0.85, 0.5, 0.15
      // and 0. A recording shorter than the fade ramps over what it has.
      int16_t& s = held_[static_cast<size_t>(f) * kChannels + c];
      s = scaled(s, ramp(count - 1 - f, count));
    }
  passOn(held_.data(), count);
  held_.clear();
}

void FadedRecording::passOn(int16_t* frames, int count) {
  // passed_ carries the fade-in across calls, and in a very short recording it multiplies with the
  // fade-out.
  for (int f = 0; f < count && passed_ + f < kRecordingFadeFrames; ++f)
    for (int c = 0; c < kChannels; ++c) {
      int16_t& s = frames[static_cast<size_t>(f) * kChannels + c];
      s = scaled(s, ramp(passed_ + f, kRecordingFadeFrames));
    }
  passed_ += count;
  if (count > 0) out_.takeFrames(frames, count);
}

}  // namespace host
