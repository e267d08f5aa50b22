#include "platform/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Renders at most this many frames at once, so a long silent stretch needs no big buffer.
constexpr int kMaxChunkFrames = 4096;

void SoundMixer::removeSource(SoundSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void SoundMixer::removeSink(SoundSink* sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void SoundMixer::advanceTo(int64_t nowUs) {
  const int64_t due = framesDueAt(nowUs);
  while (done_ < due) {
    const int count = static_cast<int>(std::min<int64_t>(due - done_, kMaxChunkFrames));
    mix_.assign(static_cast<size_t>(count) * kMixChannels, 0.0f);
    for (SoundSource* source : sources_) source->mixInto(mix_.data(), done_, count);
    done_ += count;
    // The sources still render (their state moves with time); with nobody listening the
    // conversion, most of the cost, is left out.
    if (sinks_.empty()) continue;
    out_.resize(mix_.size());
    for (size_t i = 0; i < mix_.size(); ++i)
      out_[i] = static_cast<int16_t>(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
    for (SoundSink* sink : sinks_) sink->takeFrames(out_.data(), count);
  }
}

}  // namespace platform
