// The SpeexDSP resampler behind Resampler.
#include "platform/resampler.h"

#include <speex/speex_resampler.h>

#include <numeric>
#include <stdexcept>

namespace platform {
namespace {

// Quality 3 of 10: images and aliases far below what a 16-bit card could resolve (a 1 kHz
// tone at 6,849 Hz keeps its images more than 100 dB down), at half the cost of quality 5.
constexpr int kQuality = 3;
constexpr int kChunkFrames = 1024;

// Speex takes the ratio as two 32-bit numbers and, when the ratio changes, multiplies its
// phase (below the old denominator) by the new denominator in 32 bits: ours are reduced
// first, and a denominator must stay below 2^16 so that the product cannot overflow (when it
// does, a batch comes out twice as long).
void reduce(int64_t& num, int64_t& den) {
  const int64_t g = std::gcd(num, den);
  num /= g;
  den /= g;
  if (num > UINT32_MAX || den >= 65536)
    throw std::invalid_argument("resampling ratio out of range");
}

}  // namespace

Resampler::Resampler(int channels, int64_t inRateNum, int64_t inRateDen, int outRateHz)
    : channels_(channels), outRateHz_(outRateHz), inRateNum_(inRateNum), inRateDen_(inRateDen) {
  int64_t num = inRateNum, den = inRateDen * outRateHz;
  reduce(num, den);
  int error = 0;
  state_ = speex_resampler_init_frac(static_cast<spx_uint32_t>(channels),
                                     static_cast<spx_uint32_t>(num), static_cast<spx_uint32_t>(den),
                                     static_cast<spx_uint32_t>(inRateNum / inRateDen),
                                     static_cast<spx_uint32_t>(outRateHz), kQuality, &error);
  if (!state_) throw std::runtime_error(speex_resampler_strerror(error));
  speex_resampler_skip_zeros(state_);
}

Resampler::~Resampler() { speex_resampler_destroy(state_); }

void Resampler::setInputRate(int64_t inRateNum, int64_t inRateDen) {
  if (inRateNum * inRateDen_ == inRateDen * inRateNum_) return;
  inRateNum_ = inRateNum;
  inRateDen_ = inRateDen;
  int64_t num = inRateNum, den = inRateDen * outRateHz_;
  reduce(num, den);
  speex_resampler_set_rate_frac(
      state_, static_cast<spx_uint32_t>(num), static_cast<spx_uint32_t>(den),
      static_cast<spx_uint32_t>(inRateNum / inRateDen), static_cast<spx_uint32_t>(outRateHz_));
}

void Resampler::restart() {
  speex_resampler_reset_mem(state_);
  speex_resampler_skip_zeros(state_);
}

int Resampler::delayFrames() const { return speex_resampler_get_output_latency(state_); }

void Resampler::process(const float* in, int frames, std::vector<float>& out) {
  chunk_.resize(static_cast<size_t>(kChunkFrames) * channels_);
  while (frames > 0) {
    spx_uint32_t inLength = static_cast<spx_uint32_t>(frames);
    spx_uint32_t outLength = kChunkFrames;
    speex_resampler_process_interleaved_float(state_, in, &inLength, chunk_.data(), &outLength);
    out.insert(out.end(), chunk_.begin(),
               chunk_.begin() + static_cast<ptrdiff_t>(outLength) * channels_);
    in += static_cast<size_t>(inLength) * channels_;
    frames -= static_cast<int>(inLength);
  }
}

}  // namespace platform
