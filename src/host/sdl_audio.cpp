// The audio device and its queue policy.
#include "host/sdl_audio.h"

#include <algorithm>

namespace host {

QueuePlan planQueue(int queuedFrames, int incomingFrames) {
  QueuePlan plan;
  if (queuedFrames == 0) {
    // First start, or the device ran dry: start again at the target length.
    plan.silenceFrames = std::max(0, kAudioTargetFrames - incomingFrames);
    plan.skipFrames = std::max(0, incomingFrames - kAudioTargetFrames);
    plan.fadeIn = true;
  } else if (queuedFrames + incomingFrames > kAudioMaxFrames) {
    plan.skipFrames = std::min(incomingFrames, queuedFrames + incomingFrames - kAudioTargetFrames);
    plan.fadeIn = true;
  }
  return plan;
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (device_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio: ") + SDL_GetError();
  SDL_AudioSpec want{};
  want.freq = platform::kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = platform::kMixChannels;
  want.samples = kAudioDeviceFrames;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    const std::string why = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return why;
  }
  SDL_PauseAudioDevice(device_, 0);
  return {};
}

void SdlAudio::takeFrames(const int16_t* frames, int count) {
  if (!device_ || count <= 0) return;
  constexpr int kFrameBytes = platform::kMixChannels * sizeof(int16_t);
  const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / kFrameBytes);
  const QueuePlan plan = planQueue(queued, count);
  const int kept = count - plan.skipFrames;
  buffer_.assign(static_cast<size_t>(plan.silenceFrames) * platform::kMixChannels, 0);
  buffer_.insert(buffer_.end(), frames + plan.skipFrames * platform::kMixChannels,
                 frames + count * platform::kMixChannels);
  if (plan.fadeIn) {
    int16_t* first = buffer_.data() + plan.silenceFrames * platform::kMixChannels;
    for (int f = 0; f < std::min(kept, kAudioFadeFrames); ++f)
      for (int c = 0; c < platform::kMixChannels; ++c)
        first[f * platform::kMixChannels + c] =
            static_cast<int16_t>(first[f * platform::kMixChannels + c] * f / kAudioFadeFrames);
  }
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(int16_t)));
}

}  // namespace host
