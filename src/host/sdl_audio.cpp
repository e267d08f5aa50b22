// The audio device, its queue policy and the playback speed that keeps the queue in step.
#include "host/sdl_audio.h"

#include <algorithm>
#include <cmath>

namespace host {

// Keeps the audio device's queue near kAudioTargetFrames while the machine delivers frames at its
// own pace. SdlAudio::takeFrames measures the queue, has AudioPacer::pace turn the batch into
// output, and queues the result. planQueue decides when to start afresh with silence, skipped
// frames and a fade; otherwise the batch is resampled at a speed close to 1. last_ and position_
// carry the interpolation from one batch to the next, so batches must come in order.
constexpr int kChannels = platform::kMixChannels;

QueuePlan planQueue(int queuedFrames, int incomingFrames) {
  QueuePlan plan;
  if (queuedFrames == 0) {
    // First start, or the device ran dry: start again at the target length.
    plan.silenceFrames = std::max(0, kAudioTargetFrames - incomingFrames);
    plan.skipFrames = std::max(0, incomingFrames - kAudioTargetFrames);
    plan.fadeIn = true;
  } else if (queuedFrames + incomingFrames > kAudioMaxFrames) {
    // With a target of 1440 and a maximum of 2400, 1000 queued and 1500 incoming make 2500: 1060
    // are skipped and the other 440 bring the queue to 1440.
    plan.skipFrames = std::min(incomingFrames, queuedFrames + incomingFrames - kAudioTargetFrames);
    plan.fadeIn = true;
  }
  return plan;
}

const std::vector<int16_t>& AudioPacer::pace(int queuedFrames, const int16_t* frames, int count) {
  out_.clear();
  if (count <= 0) return out_;
  const QueuePlan plan = planQueue(queuedFrames, count);
  if (plan.fadeIn) {
    restart(plan, frames, count);
  } else {
    // For a target of 1440, a total of 1800 is an error of 0.25; times the gain of 0.02 that
    // already reaches the limit of 0.005. A speed above 1 yields fewer frames and so shortens the
    // queue.
    const double error = double(queuedFrames + count - kAudioTargetFrames) / kAudioTargetFrames;
    resample(1 + std::clamp(error * kAudioSpeedGain, -kAudioMaxSpeedChange, kAudioMaxSpeedChange),
             frames, count);
  }
  std::copy_n(frames + (count - 1) * kChannels, kChannels, last_.begin());
  return out_;
}

void AudioPacer::restart(const QueuePlan& plan, const int16_t* frames, int count) {
  ++restarts_;
  out_.assign(static_cast<size_t>(plan.silenceFrames) * kChannels, 0);
  out_.insert(out_.end(), frames + plan.skipFrames * kChannels, frames + count * kChannels);
  int16_t* first = out_.data() + plan.silenceFrames * kChannels;
  const int kept = count - plan.skipFrames;
  for (int f = 0; f < std::min(kept, kAudioFadeFrames); ++f)
    for (int c = 0; c < kChannels; ++c)
      first[f * kChannels + c] = static_cast<int16_t>(first[f * kChannels + c] * f / kAudioFadeFrames);
  position_ = 1;  // the first output frame of the next batch is its first input frame
}

// Linear interpolation at steps of `speed` input frames; input frame 0 is last_, 1 .. count
// are this batch's.
void AudioPacer::resample(double speed, const int16_t* frames, int count) {
  auto input = [&](int i, int c) { return i == 0 ? last_[c] : frames[(i - 1) * kChannels + c]; };
  for (; position_ <= count; position_ += speed) {
    const int i = static_cast<int>(position_);
    const double fraction = position_ - i;
    for (int c = 0; c < kChannels; ++c) {
      // position_ never passes count in the loop, so i equals count only at fraction 0; the test
      // just avoids reading beyond the batch.
      const int next = i < count ? input(i + 1, c) : input(i, c);
      out_.push_back(static_cast<int16_t>(std::lround(input(i, c) + (next - input(i, c)) * fraction)));
    }
  }
  // Ending at 800.4 after 800 frames leaves 0.4, between last_ and the next batch's first frame.
  position_ -= count;
}

SdlAudio::~SdlAudio() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio: ") + SDL_GetError();
  SDL_AudioSpec want{};
  want.freq = platform::kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kAudioDeviceFrames;
  SDL_AudioSpec have{};
  // Allowing no changes makes SDL convert for the device, so `have` needs no check.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    const std::string why = std::string("no audio device: ") + SDL_GetError();
    // The destructor does nothing without a device, so the subsystem is released here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return why;
  }
  SDL_PauseAudioDevice(device_, 0);
  return {};
}

void SdlAudio::takeFrames(const int16_t* frames, int count) {
  if (!device_ || count <= 0) return;
  constexpr int kFrameBytes = kChannels * sizeof(int16_t);
  const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / kFrameBytes);
  const std::vector<int16_t>& out = pacer_.pace(queued, frames, count);
  SDL_QueueAudio(device_, out.data(), static_cast<Uint32>(out.size() * sizeof(int16_t)));
}

}  // namespace host
