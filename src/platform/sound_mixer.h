// The machine's one mixed sound stream. Every sound device is a source that adds its output
// frame by frame; sinks (the audio device, a WAV capture) take the mixed frames. Frame f
// sounds at machine time f * 1e6 / kMixRate us, so a fast run renders what a realtime run does.
//
// A device calls advanceTo(now) before it changes what it sounds like (a register write, a
// transfer start), so its earlier state renders up to that moment: sample-accurate timing.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

constexpr int kMixRate = 48000;
constexpr int kMixChannels = 2;

class SoundSource {
 public:
  virtual ~SoundSource() = default;
  // Adds `count` frames starting at frame `first`, interleaved left/right, into `mix`.
  virtual void mixInto(float* mix, int64_t first, int count) = 0;
};

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  virtual void takeFrames(const int16_t* frames, int count) = 0;
};

class SoundMixer {
 public:
  void addSource(SoundSource* source) { sources_.push_back(source); }
  void removeSource(SoundSource* source);
  void addSink(SoundSink* sink) { sinks_.push_back(sink); }
  void removeSink(SoundSink* sink);
  // Renders every frame due by machine time `nowUs` and hands it to the sinks.
  void advanceTo(int64_t nowUs);
  int64_t framesDone() const { return done_; }

  static int64_t framesDueAt(int64_t nowUs) { return nowUs * kMixRate / 1000000; }

 private:
  std::vector<SoundSource*> sources_;
  std::vector<SoundSink*> sinks_;
  int64_t done_ = 0;
  std::vector<float> mix_;
  std::vector<int16_t> out_;
};

}  // namespace platform
