// The machine's one mixed sound stream. Every sound device is a source that adds its output
// frame by frame; sinks (the audio device, a WAV capture) take the mixed frames. Frame f
// sounds at machine time f * 1e6 / kMixRateHz us, so a fast run renders what a realtime run does.
//
// A device calls advanceTo(now) before it changes what it sounds like (a register write, a
// transfer start), so its earlier state renders up to that moment: sample-accurate timing.
// The mix is handed on kMixLatencyFrames behind the input, so that each source's band-limited
// rate conversion sees the input on both sides of an output frame and every frame still sounds
// at its own machine time. The card's output stage, a DC-blocking high-pass, acts on the sum.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

constexpr int kMixRateHz = 48000;
constexpr int kMixChannels = 2;
// About 10.7 ms: more than the longest conversion delay (the DSP's lowest rate, 3,906 Hz).
constexpr int kMixLatencyFrames = 512;
// The output's coupling capacitor: a first-order high-pass at 2 Hz takes a held level down to
// a thousandth of itself in 0.55 s and leaves 40 Hz within 0.01 dB.
constexpr double kOutputHighPassHz = 2.0;

class SoundSource {
 public:
  virtual ~SoundSource() = default;
  // The machine has run on to frame `frame`: the source takes in what it sounds like up to
  // then (register state, DMA bytes). Frames come in order and never go back.
  virtual void takeInputTo(int64_t frame) = 0;
  // The run ends at frame `frame`: the source makes up its input from there on from its last
  // state, without touching the machine, so the last frames can be mixed.
  virtual void padInputFrom(int64_t frame) = 0;
  // Adds `count` frames starting at frame `first`, interleaved left/right, into `mix`. The
  // input is known up to first + count + kMixLatencyFrames (or padded, at the end). Called
  // only while someone listens (SoundMixer::heard()); a source that sees the mixer unheard
  // keeps its machine state moving but converts nothing, and starts its conversion afresh,
  // from rest, when it is heard again.
  virtual void mixInto(float* mix, int64_t first, int count) = 0;
  // The mixer tells each source whether anyone listens, whenever that or its sources change.
  virtual void hearMix(bool /*heard*/) {}
};

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  virtual void takeFrames(const int16_t* frames, int count) = 0;
};

class SoundMixer {
 public:
  void addSource(SoundSource* source) {
    sources_.push_back(source);
    source->hearMix(heard());
  }
  void removeSource(SoundSource* source);
  // A sink hears the mix from the next frame handed on: kMixLatencyFrames before the
  // machine's present, so that a recording stopped mid-run, which misses as many at its end,
  // still holds as many frames as machine time passed between its start and its stop.
  // With no sink, nothing is mixed or filtered. The first sink finds the output high-pass at
  // rest, and the frames whose input came in unheard are silent to it.
  void addSink(SoundSink* sink);
  void removeSink(SoundSink* sink);
  bool heard() const { return !sinks_.empty(); }
  // Takes in every frame due by machine time `nowUs` and hands the sinks what is complete.
  void advanceTo(int64_t nowUs);
  // Renders everything up to `nowUs` to the sinks, the last kMixLatencyFrames included: for the
  // end of a run. The mixer takes no more input after it.
  void finishAt(int64_t nowUs);
  int64_t framesDone() const { return done_; }

  static int64_t framesDueAt(int64_t nowUs) { return nowUs * kMixRateHz / 1000000; }

 private:
  void tellSources();
  void mixTo(int64_t end);
  void highPass(int count);
  void handToSinks(int count);

  std::vector<SoundSource*> sources_;
  std::vector<SoundSink*> sinks_;
  int64_t inputDone_ = 0;  // frames whose input the sources have taken
  int64_t done_ = 0;       // frames handed on
  bool finished_ = false;
  std::vector<float> mix_;
  std::vector<int16_t> out_;
  // The high-pass: last input and output per channel.
  double lastIn_[kMixChannels] = {};
  double lastOut_[kMixChannels] = {};
};

}  // namespace platform
