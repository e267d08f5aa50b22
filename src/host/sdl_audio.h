// The SDL2 audio device in windowed runs. The machine hands it each retrace's frames; the
// device plays them from a queue kept near a fixed length, so machine time and the audio clock
// stay in step without the device ever driving the machine.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound_mixer.h"

namespace host {

// Queue length aimed at: two retrace periods and a device buffer must fit in it.
constexpr int kAudioTargetFrames = platform::kMixRate * 30 / 1000;
// Above this the machine has run ahead of the device (after a host stall): the excess goes.
constexpr int kAudioMaxFrames = kAudioTargetFrames + platform::kMixRate * 20 / 1000;
constexpr int kAudioDeviceFrames = 512;
constexpr int kAudioFadeFrames = platform::kMixRate * 2 / 1000;

// What to do with a retrace's frames, given the device's queue.
struct QueuePlan {
  int silenceFrames = 0;  // queued first, to refill an empty queue to the target
  int skipFrames = 0;     // the oldest incoming frames left out
  bool fadeIn = false;    // the kept frames start from silence, so no click joins them
};

QueuePlan planQueue(int queuedFrames, int incomingFrames);

class SdlAudio : public platform::SoundSink {
 public:
  ~SdlAudio() override;
  // Returns an empty text on success, else the reason.
  std::string open();
  void takeFrames(const int16_t* frames, int count) override;

 private:
  SDL_AudioDeviceID device_ = 0;
  std::vector<int16_t> buffer_;
};

}  // namespace host
