// --capture-audio: the mixed stream written as a 16-bit stereo PCM WAV file at the mix rate.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/sound_mixer.h"

namespace host {

class WavCapture : public platform::SoundSink {
 public:
  ~WavCapture() override;
  // Returns an empty text on success, else the reason.
  std::string open(const std::string& path);
  void takeFrames(const int16_t* frames, int count) override;
  // Writes the sizes into the header and closes the file; false when a write failed.
  bool finish();
  int64_t framesWritten() const { return frames_; }

 private:
  std::FILE* file_ = nullptr;
  int64_t frames_ = 0;
  bool failed_ = false;
};

}  // namespace host
