// The mixer: the sources summed frame by frame, the output high-pass, the 16-bit frames to the
// sinks.
#include "platform/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Renders at most this many frames at once, so a long silent stretch needs no big buffer.
constexpr int kMaxChunkFrames = 4096;

void SoundMixer::removeSource(SoundSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void SoundMixer::addSink(SoundSink* sink) {
  if (sinks_.empty()) {
    for (int c = 0; c < kMixChannels; ++c) lastIn_[c] = lastOut_[c] = 0.0;
  }
  sinks_.push_back(sink);
  tellSources();
}

void SoundMixer::removeSink(SoundSink* sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
  tellSources();
}

void SoundMixer::tellSources() {
  for (SoundSource* source : sources_) source->hearMix(heard());
}

void SoundMixer::advanceTo(int64_t nowUs) {
  if (finished_) return;
  const int64_t due = framesDueAt(nowUs);
  while (inputDone_ < due) {
    inputDone_ = std::min(due, inputDone_ + kMaxChunkFrames);
    for (SoundSource* source : sources_) source->takeInputTo(inputDone_);
    mixTo(inputDone_ - kMixLatencyFrames);
  }
}

void SoundMixer::finishAt(int64_t nowUs) {
  advanceTo(nowUs);
  if (finished_) return;
  finished_ = true;
  for (SoundSource* source : sources_) source->padInputFrom(inputDone_);
  mixTo(inputDone_);
}

void SoundMixer::mixTo(int64_t end) {
  // Nobody hears these frames: their time passes and nothing is rendered.
  if (!heard()) done_ = std::max(done_, end);
  while (done_ < end) {
    const int count = static_cast<int>(std::min<int64_t>(end - done_, kMaxChunkFrames));
    mix_.assign(static_cast<size_t>(count) * kMixChannels, 0.0f);
    for (SoundSource* source : sources_) source->mixInto(mix_.data(), done_, count);
    highPass(count);
    handToSinks(count);
    done_ += count;
  }
}

// y[n] = x[n] - x[n-1] + kPole * y[n-1]: the output's coupling capacitor.
void SoundMixer::highPass(int count) {
  static const double kPole = std::exp(-2 * M_PI * kOutputHighPassHz / kMixRateHz);
  for (int c = 0; c < kMixChannels; ++c) {
    double in1 = lastIn_[c], out1 = lastOut_[c];
    for (int i = 0; i < count; ++i) {
      float& s = mix_[static_cast<size_t>(i) * kMixChannels + c];
      out1 = s - in1 + kPole * out1;
      in1 = s;
      s = static_cast<float>(out1);
    }
    lastIn_[c] = in1;
    lastOut_[c] = out1;
  }
}

// Rounds half away from zero, in a loop the compiler turns into vector instructions.
void SoundMixer::handToSinks(int count) {
  out_.resize(mix_.size());
  for (size_t i = 0; i < mix_.size(); ++i) {
    const float v = std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f;
    out_[i] = static_cast<int16_t>(v + (v < 0.0f ? -0.5f : 0.5f));
  }
  for (SoundSink* sink : sinks_) sink->takeFrames(out_.data(), count);
}

}  // namespace platform
