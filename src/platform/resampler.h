// Band-limited sample-rate conversion for the sound path: one small class over SpeexDSP's
// resampler, which keeps an exact rational ratio (the chip's 49,716 Hz, the DSP's
// 1,000,000 / (256 - tc) Hz) and converts sample by sample with a fixed, known delay.
#pragma once
#include <cstdint>
#include <vector>

struct SpeexResamplerState_;

namespace platform {

class Resampler {
 public:
  // Converts `channels` interleaved channels from inRateNum / inRateDen Hz to outRateHz.
  Resampler(int channels, int64_t inRateNum, int64_t inRateDen, int outRateHz);
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // A new input rate; the filter's history is kept, so the sound goes on without a seam.
  void setInputRate(int64_t inRateNum, int64_t inRateDen);
  // Forgets the history. The first output frame then lies at the first input frame's time.
  void restart();
  // Output frames the conversion holds back for the input still to come.
  int delayFrames() const;
  // Converts `frames` interleaved input frames; every output frame is appended to `out`.
  void process(const float* in, int frames, std::vector<float>& out);

 private:
  SpeexResamplerState_* state_ = nullptr;
  int channels_;
  int outRateHz_;
  int64_t inRateNum_, inRateDen_;
  std::vector<float> chunk_;
};

}  // namespace platform
