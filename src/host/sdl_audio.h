// The SDL2 audio device in windowed runs. The machine hands it each retrace's frames; the
// device plays them from a queue kept near a fixed length, so machine time and the audio clock
// stay in step without the device ever driving the machine. The device's crystal and the host
// clock drift apart slowly; a playback speed within half a percent of 1 takes that up, and
// only a host stall (the queue ran dry, or a late batch overfills it) starts the queue afresh.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound_mixer.h"

namespace host {

// Queue length aimed at after each retrace's frames: two retrace periods and a device buffer
// must fit in it.
constexpr int kAudioTargetFrames = platform::kMixRate * 30 / 1000;
// Above this the machine has run ahead of the device (after a host stall): the excess goes.
constexpr int kAudioMaxFrames = kAudioTargetFrames + platform::kMixRate * 20 / 1000;
constexpr int kAudioDeviceFrames = 480;  // 10 ms
constexpr int kAudioFadeFrames = platform::kMixRate * 2 / 1000;
// Playback speed: 1 + gain * (queue error / target), within 1 +- kAudioMaxSpeedChange.
constexpr double kAudioSpeedGain = 0.02;
constexpr double kAudioMaxSpeedChange = 0.005;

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
  // The frames to queue (interleaved stereo) for `count` incoming ones.
  const std::vector<int16_t>& pace(int queuedFrames, const int16_t* frames, int count);
  int restarts() const { return restarts_; }

 private:
  void restart(const QueuePlan& plan, const int16_t* frames, int count);
  void resample(double speed, const int16_t* frames, int count);

  std::vector<int16_t> out_;
  std::array<int16_t, platform::kMixChannels> last_{};  // the frame before this batch
  double position_ = 1;  // of the next output frame, in input frames from last_
  int restarts_ = 0;
};

class SdlAudio : public platform::SoundSink {
 public:
  ~SdlAudio() override;
  // Returns an empty text on success, else the reason.
  std::string open();
  void takeFrames(const int16_t* frames, int count) override;

 private:
  SDL_AudioDeviceID device_ = 0;
  AudioPacer pacer_;
};

}  // namespace host
