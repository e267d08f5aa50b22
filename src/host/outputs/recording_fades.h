// A recording started and stopped mid-sound by a hotkey: the frames in front that were silent
// only because nobody listened are left out, and the sound fades in and out over a few
// milliseconds at the ends, so neither end clicks. Whole-run captures are written as mixed.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/sound_mixer.h"

namespace host {

constexpr int kRecordingFadeFrames = platform::kMixRateHz * 5 / 1000;  // 5 ms

class FadedRecording : public platform::SoundSink {
 public:
  // Passes the frames on to `out`, after leaving out the first `skipFrames`.
  FadedRecording(platform::SoundSink& out, int skipFrames) : out_(out), skip_(skipFrames) {}
  void takeFrames(const int16_t* frames, int count) override;
  // The recording ends: the frames held back go on, faded out.
  void finish();

 private:
  void passOn(int16_t* frames, int count);

  platform::SoundSink& out_;
  int skip_;
  int64_t passed_ = 0;         // frames passed on
  std::vector<int16_t> held_;  // the newest kRecordingFadeFrames, held back for the fade-out
  std::vector<int16_t> going_;
};

}  // namespace host
