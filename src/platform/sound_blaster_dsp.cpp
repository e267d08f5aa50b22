// The Sound Blaster DSP and mixer: reset handshake, command bytes, and the sample output of
// its DMA transfers into the machine's mixed stream.
#include "platform/sound_blaster_dsp.h"

#include <algorithm>
#include <cmath>

#include "platform/resampler.h"

namespace platform {
namespace {

constexpr uint16_t kMixerIndex = 0x4;
constexpr uint16_t kMixerData = 0x5;
constexpr uint16_t kReset = 0x6;
constexpr uint16_t kReadData = 0xA;
constexpr uint16_t kWrite = 0xC;
constexpr uint16_t kReadStatus = 0xE;

constexpr uint8_t kReady = 0x7F;
constexpr uint8_t kBusyOrWaiting = 0xFF;
constexpr uint8_t kResetAnswer = 0xAA;

constexpr uint8_t kSingleCycleOutput = 0x14;
constexpr uint8_t kSetTimeConstant = 0x40;
constexpr uint8_t kSpeakerOn = 0xD1;
constexpr uint8_t kSpeakerOff = 0xD3;
constexpr uint8_t kVersion = 0xE1;

constexpr uint8_t kMixerReset = 0x00;
constexpr uint8_t kMixerVoiceVolume = 0x04;
constexpr uint8_t kMixerMasterVolume = 0x22;
constexpr uint8_t kMixerFmVolume = 0x26;

constexpr uint8_t kZeroLevel = 0x80;
// Full-scale DSP output against the mix's full scale: room is left for the FM music.
constexpr float kDspFullScale = 0.5f;
// The master volume steps 2 dB a nibble value; 0 is off.
constexpr float kVolumeStepDb = 2.0f;
// After the sound ends the conversion runs on this many silent samples, past its filter's
// length, so its last frames ring out before it stops.
constexpr int kOutputTailSamples = 256;

int bytesOfCommand(uint8_t command) {
  switch (command) {
    case kSingleCycleOutput:
      return 3;
    case kSetTimeConstant:
      return 2;
    default:
      return 1;
  }
}

}  // namespace

SoundBlasterDsp::SoundBlasterDsp(uint16_t basePort, int dmaChannel, DmaController& dma)
    : base_(basePort), dmaChannel_(dmaChannel), dma_(dma) {
  resetMixerChip();
}

SoundBlasterDsp::~SoundBlasterDsp() = default;

// The bilinear transform of a 2nd-order Butterworth low-pass (Q = 1/sqrt 2).
Biquad Biquad::butterworthLowPass(double cutoffHz, double sampleRateHz) {
  const double w = 2 * M_PI * cutoffHz / sampleRateHz;
  const double alpha = std::sin(w) / std::sqrt(2.0);
  const double a0 = 1 + alpha;
  Biquad q;
  q.b0_ = (1 - std::cos(w)) / 2 / a0;
  q.b1_ = (1 - std::cos(w)) / a0;
  q.b2_ = q.b0_;
  q.a1_ = -2 * std::cos(w) / a0;
  q.a2_ = (1 - alpha) / a0;
  return q;
}

void SoundBlasterDsp::claimPorts(PortBus& bus) {
  for (const uint16_t offset : {kMixerIndex, kMixerData, kReset, kReadData, kWrite, kReadStatus})
    bus.claim(base_ + offset, base_ + offset, this, SoundSync::Writes);
}

uint8_t SoundBlasterDsp::readPort(uint16_t port, int64_t nowUs) {
  accessUs_ = nowUs;
  switch (port - base_) {
    case kMixerIndex:
      return mixerIndex_;
    case kMixerData:
      return mixerChip_[mixerIndex_];
    case kReadData:
      if (answerWaiting()) {
        lastRead_ = readBuffer_.front();
        readBuffer_.pop_front();
      }
      return lastRead_;
    case kWrite:
      return accessUs_ < busyUntilUs_ ? kBusyOrWaiting : kReady;
    case kReadStatus:
      return answerWaiting() ? kBusyOrWaiting : kReady;
    default:
      return 0xFF;
  }
}

// The bus has rendered the card's sound up to now before the write changes it.
void SoundBlasterDsp::writePort(uint16_t port, uint8_t value, int64_t nowUs) {
  accessUs_ = nowUs;
  switch (port - base_) {
    case kMixerIndex:
      mixerIndex_ = value;
      break;
    case kMixerData:
      if (mixerIndex_ == kMixerReset) {
        resetMixerChip();
      } else {
        mixerChip_[mixerIndex_] = value;
      }
      break;
    case kReset:
      if (value & 1) {
        beginReset();
      } else if (inReset_) {
        endReset();
      }
      break;
    case kWrite:
      busyUntilUs_ = accessUs_ + kDspWriteBusyUs;
      if (!inReset_) takeByte(value);
      break;
  }
}

void SoundBlasterDsp::beginReset() {
  inReset_ = true;
  transfer_ = Transfer{};
  speakerOn_ = false;
  readBuffer_.clear();
  commandBytes_ = 0;
  answerAtUs_ = -1;
}

void SoundBlasterDsp::endReset() {
  inReset_ = false;
  answerAtUs_ = accessUs_ + kDspResetAnswerUs;
}

bool SoundBlasterDsp::answerWaiting() {
  if (answerAtUs_ >= 0 && accessUs_ >= answerAtUs_) {
    readBuffer_.push_back(kResetAnswer);
    answerAtUs_ = -1;
  }
  return !readBuffer_.empty();
}

void SoundBlasterDsp::takeByte(uint8_t value) {
  if (commandBytes_ == 0) commandNeeds_ = bytesOfCommand(value);
  command_[commandBytes_++] = value;
  if (commandBytes_ < commandNeeds_) return;
  commandBytes_ = 0;
  runCommand();
}

void SoundBlasterDsp::runCommand() {
  switch (command_[0]) {
    case kSingleCycleOutput:
      startTransfer((command_[1] | command_[2] << 8) + 1);
      break;
    case kSetTimeConstant:
      timeConstant_ = command_[1];
      if (transfer_.running) transfer_.periodUs = 256 - timeConstant_;
      break;
    case kSpeakerOn:
    case kSpeakerOff:
      speakerOn_ = command_[0] == kSpeakerOn;
      break;
    case kVersion:
      readBuffer_.push_back(kDspVersionMajor);
      readBuffer_.push_back(kDspVersionMinor);
      break;
  }
}

void SoundBlasterDsp::startTransfer(int32_t lengthBytes) {
  transfer_.running = true;
  transfer_.bytesLeft = lengthBytes;
  transfer_.periodUs = 256 - timeConstant_;
  transfer_.nextSampleScaled = accessUs_ * kMixRateHz;
  startOutput();
}

// A transfer starts the DAC's output stream at its sample time. At the same rate a running
// stream goes on; at another, the old one's ringing is cut where the new one begins, since
// the conversion's delay differs between rates.
void SoundBlasterDsp::startOutput() {
  Output& o = output_;
  o.nextSampleScaled = transfer_.nextSampleScaled;
  o.silentSamples = 0;
  if (o.running && o.periodUs == transfer_.periodUs) return;
  o.running = true;
  o.periodUs = transfer_.periodUs;
  if (!o.resampler) {
    o.resampler = std::make_unique<Resampler>(kMixChannels, 1000000, o.periodUs, kMixRateHz);
    for (Biquad& q : o.lowPass) q = Biquad::butterworthLowPass(kDspOutputLowPassHz, kMixRateHz);
  } else {
    o.resampler->setInputRate(1000000, o.periodUs);
    o.resampler->restart();
  }
  const int64_t startFrame = SoundMixer::framesDueAt(accessUs_);
  if (o.converted.empty()) o.convertedFirst = startFrame;
  o.converted.resize(
      static_cast<size_t>(std::max<int64_t>(0, startFrame - o.convertedFirst)) * kMixChannels,
      0.0f);
}

void SoundBlasterDsp::resetMixerChip() {
  mixerChip_.fill(0);
  mixerChip_[kMixerVoiceVolume] = kMixerMasterVolumeReset;
  mixerChip_[kMixerMasterVolume] = kMixerMasterVolumeReset;
  mixerChip_[kMixerFmVolume] = kMixerMasterVolumeReset;
}

float SoundBlasterDsp::gainOf(int nibble) {
  if (nibble == 0) return 0.0f;
  return std::pow(10.0f, -(15 - nibble) * kVolumeStepDb / 20.0f);
}

// Takes the samples due by `frameScaled` (machine time in 1/kMixRateHz us) from the channel.
void SoundBlasterDsp::stepTransferTo(int64_t frameScaled) {
  Transfer& t = transfer_;
  while (t.running && t.nextSampleScaled <= frameScaled) {
    if (t.bytesLeft == 0) {
      // The last sample has had its time.
      t.running = false;
      t.level = kZeroLevel;
      break;
    }
    uint8_t value = 0;
    if (!dma_.transferByte(dmaChannel_, value)) {
      // No byte from the channel: the DSP waits and the DAC holds its level.
      t.nextSampleScaled = frameScaled + 1;
      break;
    }
    t.level = value;
    --t.bytesLeft;
    t.nextSampleScaled += t.periodUs * kMixRateHz;
  }
}

void SoundBlasterDsp::takeInputTo(int64_t frame) {
  playSamplesTo(frame, true);
  inputFrame_ = frame;
}

// At the end of the run the DAC holds its level; no byte more is taken from the channel.
void SoundBlasterDsp::padInputFrom(int64_t frame) {
  playSamplesTo(frame + kMixLatencyFrames, false);
}

// Every DAC sample due before mix frame `frame`: the transfer moves on to it (when
// `takeBytes`), and the level it leaves, at the master volume, goes to the conversion.
void SoundBlasterDsp::playSamplesTo(int64_t frame, bool takeBytes) {
  followListeners();
  Output& o = output_;
  if (!o.running) return;
  const int64_t lastFrameScaled = (frame - 1) * int64_t{1000000};
  // The mixer and the speaker change only after the mix has been brought up to the change.
  const uint8_t volume = mixerChip_[kMixerMasterVolume];
  const float speaker = speakerOn_ ? kDspFullScale : 0.0f;
  const float left = speaker * gainOf(leftNibble(volume)),
              right = speaker * gainOf(rightNibble(volume));
  while (o.running && o.nextSampleScaled <= lastFrameScaled) {
    if (takeBytes) stepTransferTo(o.nextSampleScaled);
    if (transfer_.running && transfer_.periodUs != o.periodUs) {
      o.periodUs = transfer_.periodUs;
      o.resampler->setInputRate(1000000, o.periodUs);
    }
    const float sample = (transfer_.level - kZeroLevel) / 128.0f;
    if (o.heard) {
      o.input.push_back(sample * left);
      o.input.push_back(sample * right);
    }
    o.silentSamples = sample == 0.0f && !transfer_.running ? o.silentSamples + 1 : 0;
    o.nextSampleScaled += o.periodUs * kMixRateHz;
    if (o.silentSamples >= kOutputTailSamples) o.running = false;
  }
  convertInput();
}

// When the mix gains or loses its last listener, the conversion and the low-pass start again
// from rest at the next DAC sample: nothing from before the deaf stretch is heard after it.
void SoundBlasterDsp::followListeners() {
  Output& o = output_;
  if (o.heard == mixHeard_) return;
  o.heard = mixHeard_;
  o.input.clear();
  o.converted.clear();
  o.convertedFirst = o.nextSampleScaled / 1000000;
  if (o.resampler) {
    o.resampler->restart();
    for (Biquad& q : o.lowPass) q = Biquad::butterworthLowPass(kDspOutputLowPassHz, kMixRateHz);
  }
}

void SoundBlasterDsp::convertInput() {
  Output& o = output_;
  if (o.input.empty()) return;
  const size_t had = o.converted.size();
  o.resampler->process(o.input.data(), static_cast<int>(o.input.size() / kMixChannels),
                       o.converted);
  o.input.clear();
  for (size_t i = had; i < o.converted.size(); ++i)
    o.converted[i] = o.lowPass[i % kMixChannels].step(o.converted[i]);
  dropMixedFrames();
}

void SoundBlasterDsp::dropMixedFrames() {
  Output& o = output_;
  const int64_t stale = std::clamp<int64_t>(
      o.mixedTo - o.convertedFirst, 0, static_cast<int64_t>(o.converted.size() / kMixChannels));
  o.converted.erase(o.converted.begin(),
                    o.converted.begin() + static_cast<ptrdiff_t>(stale * kMixChannels));
  o.convertedFirst += stale;
}

void SoundBlasterDsp::mixInto(float* mix, int64_t first, int count) {
  Output& o = output_;
  o.mixedTo = first + count;
  if (o.converted.empty()) return;
  const int64_t have = o.convertedFirst + static_cast<int64_t>(o.converted.size() / kMixChannels);
  for (int64_t f = std::max(first, o.convertedFirst); f < std::min(first + count, have); ++f)
    for (int c = 0; c < kMixChannels; ++c)
      mix[(f - first) * kMixChannels + c] +=
          o.converted[static_cast<size_t>(f - o.convertedFirst) * kMixChannels + c];
  dropMixedFrames();
}

}  // namespace platform
