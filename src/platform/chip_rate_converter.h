// The chip's fixed 49,716 Hz to the mix's 48,000 Hz: a polyphase windowed-sinc filter whose
// 4,000 phases are computed once and stored in the order the conversion visits them, so each
// output frame is one short dot product over memory read straight through.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class ChipRateConverter {
 public:
  // 48,000 / 49,716 reduced: 4,000 output frames for every 4,143 chip samples.
  static constexpr int kOutputFramesPerCycle = 4000;
  static constexpr int kInputSamplesPerCycle = 4143;
  // The filter's length in chip samples: 19.5 kHz passes flat, and what would fold back below
  // it (from 28.5 kHz up) is more than 90 dB down.
  static constexpr int kTaps = 40;

  ChipRateConverter();
  // Forgets the history. The first output frame then lies at the first input sample's time.
  void restart();
  // Converts `count` mono samples; every output frame whose filter input has all arrived is
  // appended to `out`.
  void process(const float* in, int count, std::vector<float>& out);

 private:
  float outputAt(size_t first) const;

  std::vector<float> input_;  // from kTaps / 2 - 1 samples before the next frame's centre on
  int step_ = 0;              // the next frame's place in the cycle
  size_t centre_ = 0;         // the next frame's centre sample in input_
  int64_t lastSound_ = -1;    // input_'s last sample that was not silence (-1: none)
};

}  // namespace platform
