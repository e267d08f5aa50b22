// The OPL2 chip: ports, timers as expiry times in machine time, and the rendered sound.
#include "platform/opl2_chip.h"

#include <algorithm>

#include "platform/chip_rate_converter.h"
#include "platform/opl_synth.h"

namespace platform {
namespace {

constexpr uint8_t kTimer1PresetRegister = 0x02;
constexpr uint8_t kTimer2PresetRegister = 0x03;
constexpr uint8_t kTimerControlRegister = 0x04;
// One emulator sample at full scale; the OPL2's DAC reaches it with several loud voices.
constexpr float kSampleScale = 1.0f / 32768.0f;

}  // namespace

Opl2Chip::Opl2Chip() = default;

Opl2Chip::~Opl2Chip() = default;

void Opl2Chip::setSynth(std::unique_ptr<OplSynth> synth) {
  synth_ = std::move(synth);
  converter_ = std::make_unique<ChipRateConverter>();
  converted_.clear();
  convertedFirst_ = chipSamplesDone_ * kMixRateHz / kOplChipRateHz;
}

void Opl2Chip::removeListener(OplWriteListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

uint8_t Opl2Chip::readPort(uint16_t port, int64_t nowUs) {
  return port == kOplAddressPort ? status(nowUs) : 0xFF;
}

// The bus has rendered what the chip sounded like up to now before the write changes it.
void Opl2Chip::writePort(uint16_t port, uint8_t value, int64_t nowUs) {
  if (port == kOplAddressPort) {
    index_ = value;
    return;
  }
  switch (index_) {
    case kTimer1PresetRegister:
      catchUp(timer1_, regs_[kTimer1PresetRegister], nowUs);
      break;
    case kTimer2PresetRegister:
      catchUp(timer2_, regs_[kTimer2PresetRegister], nowUs);
      break;
    case kTimerControlRegister:
      writeTimerControl(value, nowUs);
      break;
  }
  regs_[index_] = value;
  if (synth_) synth_->write(index_, value);
  for (OplWriteListener* listener : listeners_) listener->registerWritten(nowUs, index_, value);
}

int64_t Opl2Chip::periodUs(const Timer& timer, uint8_t preset) const {
  return (256 - int64_t{preset}) * timer.stepUs;
}

// Takes in every overflow up to now: the flag is set by the first one that is not masked.
void Opl2Chip::catchUp(Timer& timer, uint8_t preset, int64_t now) {
  if (!timer.running || timer.nextOverflowUs > now) return;
  if (!timer.masked) timer.expired = true;
  const int64_t period = periodUs(timer, preset);
  timer.nextOverflowUs += ((now - timer.nextOverflowUs) / period + 1) * period;
}

void Opl2Chip::catchUpTimers(int64_t nowUs) {
  catchUp(timer1_, regs_[kTimer1PresetRegister], nowUs);
  catchUp(timer2_, regs_[kTimer2PresetRegister], nowUs);
}

void Opl2Chip::setTimer(Timer& timer, uint8_t preset, bool start, bool masked, int64_t nowUs) {
  if (start && !timer.running) timer.nextOverflowUs = nowUs + periodUs(timer, preset);
  timer.running = start;
  timer.masked = masked;
}

void Opl2Chip::writeTimerControl(uint8_t value, int64_t nowUs) {
  catchUpTimers(nowUs);
  if (resetsFlags(value)) {
    timer1_.expired = false;
    timer2_.expired = false;
    return;
  }
  setTimer(timer1_, regs_[kTimer1PresetRegister], startsTimer1(value), masksTimer1(value), nowUs);
  setTimer(timer2_, regs_[kTimer2PresetRegister], startsTimer2(value), masksTimer2(value), nowUs);
}

uint8_t Opl2Chip::status(int64_t nowUs) {
  catchUpTimers(nowUs);
  uint8_t s = 0;
  if (timer1_.expired) s |= kOplStatusTimer1;
  if (timer2_.expired) s |= kOplStatusTimer2;
  if (s) s |= kOplStatusIrq;
  return s;
}

// Chip sample n sounds at n / kOplChipRateHz s: the ones before mix frame `frame` are due.
void Opl2Chip::takeInputTo(int64_t frame) {
  if (!synth_) return;
  followListeners();
  const int64_t due = frame * kOplChipRateHz / kMixRateHz;
  if (due <= chipSamplesDone_) return;
  const int count = static_cast<int>(due - chipSamplesDone_);
  chipSamples_.resize(static_cast<size_t>(count));
  synth_->render(chipSamples_.data(), count);
  chipSamplesDone_ = due;
  if (!heard_) return;
  chipInput_.resize(chipSamples_.size());
  for (size_t i = 0; i < chipSamples_.size(); ++i) chipInput_[i] = chipSamples_[i] * kSampleScale;
  converter_->process(chipInput_.data(), count, converted_);
  dropMixedFrames();
}

// When the mix gains or loses its last listener the conversion starts again from rest at the
// next chip sample, so nothing converted before the deaf stretch is heard after it.
void Opl2Chip::followListeners() {
  if (heard_ == mixHeard_) return;
  heard_ = mixHeard_;
  converted_.clear();
  convertedFirst_ = chipSamplesDone_ * kMixRateHz / kOplChipRateHz;
  converter_->restart();
}

// No register write comes after the end, so the chip plays on as it stands.
void Opl2Chip::padInputFrom(int64_t frame) { takeInputTo(frame + kMixLatencyFrames); }

void Opl2Chip::mixInto(float* mix, int64_t first, int count) {
  if (!synth_ || count <= 0) return;
  const int64_t have = convertedFirst_ + static_cast<int64_t>(converted_.size());
  for (int64_t f = std::max(first, convertedFirst_); f < std::min(first + count, have); ++f) {
    const float sample = converted_[static_cast<size_t>(f - convertedFirst_)];
    mix[2 * (f - first)] += sample;
    mix[2 * (f - first) + 1] += sample;
  }
  mixedTo_ = first + count;
  dropMixedFrames();
}

// Frame f of the conversion is mix frame f; what the mix has passed is never heard.
void Opl2Chip::dropMixedFrames() {
  const int64_t stale =
      std::clamp<int64_t>(mixedTo_ - convertedFirst_, 0, static_cast<int64_t>(converted_.size()));
  converted_.erase(converted_.begin(), converted_.begin() + static_cast<ptrdiff_t>(stale));
  convertedFirst_ += stale;
}

}  // namespace platform
