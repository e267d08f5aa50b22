// The audio device, its queue policy and the playback speed that keeps the queue in step.
#include "host/window/sdl_audio.h"

#include <algorithm>
#include <cmath>

namespace host {

// Turns the machine's batches of sound into what the SDL device queue receives. Each batch passes
// through SdlAudio::takeFrames, which measures the queue, has AudioPacer stretch, pad or drop
// frames, applies the volume gain and queues the result. While the queue is in range, SpeedControl
// steers the resampling ratio; when it is empty or overfull, planQueue makes the pacer restart.
// Volume and mute cross threads as atomics, read once per batch.
constexpr int kChannels = platform::kMixChannels;

QueuePlan planQueue(int queuedFrames, int incomingFrames) {
  QueuePlan plan;
  if (queuedFrames == 0) {
    // First start, or the device ran dry: start again at the target length.
    plan.silenceFrames = std::max(0, kAudioTargetFrames - incomingFrames);
    // A first batch longer than the target loses its oldest frames, so either way an empty queue
    // ends at exactly the target.
    plan.skipFrames = std::max(0, incomingFrames - kAudioTargetFrames);
    plan.fadeIn = true;
  } else if (queuedFrames + incomingFrames > kAudioMaxFrames) {
    // Queued sound cannot be shortened here, so only incoming frames go. With a target of 1440 and
    // a maximum of 2400, 1800 queued plus 700 incoming asks for 1060 and drops all 700.
    plan.skipFrames = std::min(incomingFrames, queuedFrames + incomingFrames - kAudioTargetFrames);
    plan.fadeIn = true;
  }
  return plan;
}

// A positive error means too long a queue and gives a speed above 1, which makes fewer output
// frames.
double SpeedControl::update(double error, double seconds) {
  // The exponential makes the smoothing depend on elapsed sound, not on how it is split into
  // batches.
  const double follow = 1 - std::exp(-seconds / kAudioSmoothingSeconds);
  smoother_ += (error - smoother_) * follow;
  smoothed_ += (smoother_ - smoothed_) * follow;
  lightly_ += (error - lightly_) * (1 - std::exp(-seconds / kAudioFarSmoothingSeconds));
  // Zero inside the dead band; beyond it only the excess counts, so the pull starts without a
  // jump: 0.20 gives 0.08.
  const double far = std::copysign(std::max(0.0, std::fabs(lightly_) - kAudioFarError), lightly_);
  integral_ += (smoothed_ * kAudioSpeedIntegralGain + far * kAudioFarIntegralGain) * seconds;
  // Clamped so that a long error cannot wind the integral up beyond what the speed may use.
  integral_ = std::clamp(integral_, -kAudioMaxSpeedChange, kAudioMaxSpeedChange);
  const double change = integral_ + smoothed_ * kAudioSpeedGain + far * kAudioFarGain;
  speed_ = 1 + std::clamp(change, -kAudioMaxSpeedChange, kAudioMaxSpeedChange);
  return speed_;
}

AudioPacer::AudioPacer() : resampler_(kChannels, platform::kMixRateHz, 1, platform::kMixRateHz) {}

// The returned buffer is reused, so it holds only until the next call.
const std::vector<int16_t>& AudioPacer::pace(int queuedFrames, const int16_t* frames, int count) {
  out_.clear();
  if (count <= 0) return out_;
  const QueuePlan plan = planQueue(queuedFrames, count);
  if (plan.fadeIn) {
    restart(plan, frames, count);
  } else {
    // Seen just before each retrace's frames, the queue lies half a device pull above its
    // level at a restart, on average.
    const auto offLevelFrames = queuedFrames + count - kAudioTargetFrames - kAudioDeviceFrames / 2;
    const double error = double(offLevelFrames) / kAudioTargetFrames;
    const double speed = control_.update(error, double(count) / platform::kMixRateHz);
    setSpeed(std::lround(speed * kAudioSpeedSteps));
    convert(frames, count);
  }
  return out_;
}

// Silence, then the kept frames faded in; the conversion starts afresh on them, and the frames
// it still holds back are made up with silence in front, so the queue gets what was planned.
void AudioPacer::restart(const QueuePlan& plan, const int16_t* frames, int count) {
  ++restarts_;
  control_.restart();
  // The learned integral survives the restart, so the speed resumes at 1 plus that drift.
  setSpeed(std::lround(control_.speed() * kAudioSpeedSteps));
  resampler_.restart();
  std::vector<int16_t> kept(frames + plan.skipFrames * kChannels, frames + count * kChannels);
  const int keptFrames = count - plan.skipFrames;
  for (int f = 0; f < std::min(keptFrames, kAudioFadeFrames); ++f)
    for (int c = 0; c < kChannels; ++c)
      kept[f * kChannels + c] =
          static_cast<int16_t>(kept[f * kChannels + c] * f / kAudioFadeFrames);
  out_.assign(static_cast<size_t>(plan.silenceFrames) * kChannels, 0);
  convert(kept.data(), keptFrames);
  const size_t planned = static_cast<size_t>(plan.silenceFrames + keptFrames) * kChannels;
  // The filler goes between the planned silence and the first converted frame, keeping the sound
  // itself unbroken.
  if (out_.size() < planned)
    out_.insert(out_.begin() + plan.silenceFrames * kChannels, planned - out_.size(), 0);
}

void AudioPacer::setSpeed(int64_t speedSteps) {
  if (speedSteps == speedSteps_) return;
  speedSteps_ = speedSteps;
  // The rate is passed as a fraction, so it stays exact: 60240 steps mean 1.004 times the mix
  // rate.
  resampler_.setInputRate(int64_t{platform::kMixRateHz} * speedSteps, kAudioSpeedSteps);
}

// Appends to out_, so silence placed there by restart stays in front.
void AudioPacer::convert(const int16_t* frames, int count) {
  input_.resize(static_cast<size_t>(count) * kChannels);
  for (size_t i = 0; i < input_.size(); ++i) input_[i] = frames[i] / 32768.0f;
  converted_.clear();
  resampler_.process(input_.data(), count, converted_);
  for (const float s : converted_)
    out_.push_back(static_cast<int16_t>(std::lrint(std::clamp(s * 32768.0f, -32768.0f, 32767.0f))));
}

double gainOfVolume(int volume) {
  const double v = std::clamp(volume, 0, 100) / 100.0;
  return v * v;
}

// The gain carries over between batches, so a slide may span several. Steps are per frame, keeping
// the channels equal; min and max land exactly on the target, which ends the slide.
void GainSlide::apply(std::vector<int16_t>& frames) {
  if (gain_ == 1 && target_ == 1) return;
  constexpr double kStep = 1.0 / kAudioGainSlideFrames;
  for (size_t i = 0; i < frames.size(); i += kChannels) {
    if (gain_ != target_)
      gain_ = gain_ < target_ ? std::min(target_, gain_ + kStep) : std::max(target_, gain_ - kStep);
    for (int c = 0; c < kChannels; ++c)
      frames[i + c] = static_cast<int16_t>(std::lrint(frames[i + c] * gain_));
  }
}

SdlAudio::~SdlAudio() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio: ") + SDL_GetError();
  SDL_AudioSpec want{};
  want.freq = platform::kMixRateHz;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kAudioDeviceFrames;
  SDL_AudioSpec have{};
  // No format changes are allowed, so SDL converts if the hardware differs and the frame
  // arithmetic here holds.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    std::string why = std::string("no audio device: ") + SDL_GetError();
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
  // Copied because the gain is applied in place and the pacer's buffer is const.
  out_ = pacer_.pace(queued, frames, count);
  gain_.setTarget(muted_ ? 0.0 : gainOfVolume(volume_));
  gain_.apply(out_);
  SDL_QueueAudio(device_, out_.data(), static_cast<Uint32>(out_.size() * sizeof(int16_t)));
}

void SdlAudio::setPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

double SdlAudio::queuedMs() const {
  if (!device_) return 0;
  constexpr int kFrameBytes = kChannels * sizeof(int16_t);
  const auto frames = SDL_GetQueuedAudioSize(device_) / kFrameBytes;  // whole frames only
  return static_cast<double>(frames) * 1000.0 / platform::kMixRateHz;
}

}  // namespace host
