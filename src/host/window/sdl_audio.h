// The SDL2 audio device in windowed runs. The machine hands it each retrace's frames; the
// device plays them from a queue kept near a fixed length, so machine time and the audio clock
// stay in step without the device ever driving the machine. The device's crystal and the host
// clock drift apart slowly; a playback speed within half a percent of 1 takes that up (a
// band-limited rate conversion, so the change of speed adds no images), and only a host stall
// (the queue ran dry, or a late batch overfills it) starts the queue afresh.
#pragma once
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/resampler.h"
#include "platform/sound_mixer.h"

namespace host {

// Queue length aimed at after each retrace's frames: two retrace periods and a device buffer
// must fit in it.
constexpr int kAudioTargetFrames = platform::kMixRateHz * 30 / 1000;
// Above this the machine has run ahead of the device (after a host stall): the excess goes.
constexpr int kAudioMaxFrames = kAudioTargetFrames + platform::kMixRateHz * 20 / 1000;
constexpr int kAudioDeviceFrames = 480;  // 10 ms
constexpr int kAudioFadeFrames = platform::kMixRateHz * 2 / 1000;
// The playback speed follows the queue through a slow controller, so that the pitch holds. The
// queue level jumps by a device pull at a time, and the pulls beat against the retraces (a
// 0.86 Hz pattern of 22 frames against an ideal device): it is smoothed over
// kAudioSmoothingSeconds, twice, before a proportional-integral controller with a time
// constant of about ten seconds steers the speed. Far from the target (a drift of more than a
// few tenths of a percent, or a jump) a stronger pull on a lightly smoothed level brings the
// queue back within seconds.
constexpr double kAudioSmoothingSeconds = 1.0;
constexpr double kAudioFarSmoothingSeconds = 0.1;
constexpr double kAudioSpeedGain = 0.005;           // speed change per target length of error
constexpr double kAudioSpeedIntegralGain = 0.0003;  // the same, per second
constexpr double kAudioFarError = 0.12;             // of the target: where the stronger pull starts
constexpr double kAudioFarGain = 0.05;
constexpr double kAudioFarIntegralGain = 0.05;
constexpr double kAudioMaxSpeedChange = 0.02;
// The speed is kept in steps of 1 / kAudioSpeedSteps (0.03 cent): an exact ratio, with terms
// small enough for the conversion's 32-bit phase arithmetic (a denominator below 2^16).
constexpr int kAudioSpeedSteps = 60000;

// Steers the playback speed from the queue level seen at each retrace's frames.
class SpeedControl {
 public:
  // `error` is the queue's distance from the target, in target lengths; `seconds` of sound
  // came in since the last call. Returns the speed (input frames per output frame).
  double update(double error, double seconds);
  // The queue starts afresh at the target; what was learned of the device's clock is kept.
  void restart() {
    smoothed_ = smoother_ = lightly_ = 0;
    speed_ = 1 + integral_;
  }
  double speed() const { return speed_; }

 private:
  double smoother_ = 0, smoothed_ = 0;  // the two smoothing stages
  double lightly_ = 0;                  // the level the stronger pull looks at
  double integral_ = 0;
  double speed_ = 1;
};

// What to do with a retrace's frames when the queue has run dry or overfilled.
struct QueuePlan {
  int silenceFrames = 0;  // queued first, to refill an empty queue to the target
  int skipFrames = 0;     // the oldest incoming frames left out
  bool fadeIn = false;    // the kept frames start from silence, so no click joins them
};

QueuePlan planQueue(int queuedFrames, int incomingFrames);

// Turns each retrace's frames into what goes into the device queue.
class AudioPacer {
 public:
  AudioPacer();
  // The frames to queue (interleaved stereo) for `count` incoming ones.
  const std::vector<int16_t>& pace(int queuedFrames, const int16_t* frames, int count);
  int restarts() const { return restarts_; }
  // The playback speed now: input frames per output frame.
  double speed() const { return double(speedSteps_) / kAudioSpeedSteps; }
  // How many frames the conversion holds back: the output lags its input by as many.
  int delayFrames() const { return resampler_.delayFrames(); }

 private:
  void restart(const QueuePlan& plan, const int16_t* frames, int count);
  void setSpeed(int64_t speedSteps);
  void convert(const int16_t* frames, int count);

  platform::Resampler resampler_;
  SpeedControl control_;
  int64_t speedSteps_ = kAudioSpeedSteps;  // input frames per output frame, in steps
  std::vector<float> input_, converted_;
  std::vector<int16_t> out_;
  int restarts_ = 0;
};

// The volume the player hears, 0 to 100: a gain of (volume / 100)^2, so that each step sounds
// about as large as the last. A change of gain slides over kAudioGainSlideFrames, without a
// click.
constexpr int kAudioGainSlideFrames = platform::kMixRateHz * 5 / 1000;
double gainOfVolume(int volume);

// Scales frames by a gain that slides to each new setting.
class GainSlide {
 public:
  void setTarget(double gain) { target_ = gain; }
  void apply(std::vector<int16_t>& frames);

 private:
  double target_ = 1, gain_ = 1;
};

class SdlAudio : public platform::SoundSink {
 public:
  ~SdlAudio() override;
  // Returns an empty text on success, else the reason.
  std::string open();
  void takeFrames(const int16_t* frames, int count) override;
  // The player's own settings, from the window's thread; the simulated PC's sound and its
  // captures never hear them.
  void setVolume(int volume) { volume_ = volume; }
  // Returns whether the sound is muted now (only the window's thread changes it).
  bool toggleMute() {
    muted_ = !muted_;
    return muted_;
  }
  // Holds the device where it is (the queue waits) or lets it play on.
  void setPaused(bool paused);
  // How much sound is queued ahead of the device, in ms (any thread may ask).
  double queuedMs() const;

 private:
  SDL_AudioDeviceID device_ = 0;
  AudioPacer pacer_;
  GainSlide gain_;
  std::vector<int16_t> out_;
  std::atomic<int> volume_{100};
  std::atomic<bool> muted_{false};
};

}  // namespace host
