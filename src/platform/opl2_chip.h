// The OPL2 (YM3812) FM synthesiser: its register file, its two timers and status byte, and the
// sound of the register stream rendered by a synthesis emulator.
//
// Ports:
//   0x388  write: register index; read: status byte
//   0x389  write: data for the selected register; read: 0xFF (the chip does not drive the bus)
// Status byte:
//   bit 7  IRQ: set while either timer flag is set
//   bit 6  timer 1 expired
//   bit 5  timer 2 expired
//   bits 4..0 read 0
// Timer registers:
//   0x02   timer 1 preset: counts up from it in 80 us steps; overflows after 256 - preset steps
//   0x03   timer 2 preset: the same in 320 us steps
//   0x04   bit 7: reset both flags and IRQ; the other bits are then ignored
//          bit 6: mask timer 1, bit 5: mask timer 2 (a masked timer sets no flag)
//          bit 1: start timer 2, bit 0: start timer 1 (the preset loads at start and at each
//          overflow, so a running timer expires again every period)
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/port_bus.h"
#include "platform/sound_mixer.h"

namespace platform {

constexpr uint16_t kOplAddressPort = 0x388;
constexpr uint16_t kOplDataPort = 0x389;
constexpr int64_t kOplTimer1StepUs = 80;
constexpr int64_t kOplTimer2StepUs = 320;

constexpr uint8_t kOplStatusIrq = 0x80;
constexpr uint8_t kOplStatusTimer1 = 0x40;
constexpr uint8_t kOplStatusTimer2 = 0x20;

// Someone who wants every register write as it reaches the chip (the OPL capture).
class OplWriteListener {
 public:
  virtual ~OplWriteListener() = default;
  virtual void registerWritten(int64_t nowUs, uint8_t reg, uint8_t value) = 0;
};

class OplSynth;
class ChipRateConverter;

class Opl2Chip : public PortDevice, public SoundSource {
 public:
  Opl2Chip();
  ~Opl2Chip() override;

  uint8_t readPort(uint16_t port, int64_t nowUs) override;
  void writePort(uint16_t port, uint8_t value, int64_t nowUs) override;
  void takeInputTo(int64_t frame) override;
  void padInputFrom(int64_t frame) override;
  void mixInto(float* mix, int64_t first, int count) override;
  void hearMix(bool heard) override { mixHeard_ = heard; }

  uint8_t reg(uint8_t index) const { return regs_[index]; }
  uint8_t selectedRegister() const { return index_; }

  // The emulator that renders the sound; none: the chip is silent.
  void setSynth(std::unique_ptr<OplSynth> synth);
  void addListener(OplWriteListener* listener) { listeners_.push_back(listener); }
  void removeListener(OplWriteListener* listener);

 private:
  struct Timer {
    int64_t stepUs;
    bool running = false;
    bool masked = false;
    bool expired = false;
    int64_t nextOverflowUs = 0;
  };

  // Timer control register bits.
  static bool resetsFlags(uint8_t control) { return control & 0x80; }
  static bool masksTimer1(uint8_t control) { return control & 0x40; }
  static bool masksTimer2(uint8_t control) { return control & 0x20; }
  static bool startsTimer2(uint8_t control) { return control & 0x02; }
  static bool startsTimer1(uint8_t control) { return control & 0x01; }

  int64_t periodUs(const Timer& timer, uint8_t preset) const;
  void catchUp(Timer& timer, uint8_t preset, int64_t nowUs);
  void catchUpTimers(int64_t nowUs);
  void dropMixedFrames();
  void followListeners();
  void setTimer(Timer& timer, uint8_t preset, bool start, bool masked, int64_t nowUs);
  void writeTimerControl(uint8_t value, int64_t nowUs);
  uint8_t status(int64_t nowUs);

  std::array<uint8_t, 256> regs_{};
  uint8_t index_ = 0;
  Timer timer1_{kOplTimer1StepUs};
  Timer timer2_{kOplTimer2StepUs};

  std::unique_ptr<OplSynth> synth_;
  std::vector<OplWriteListener*> listeners_;
  // The chip's samples go through a band-limited conversion to the mix rate; converted
  // frames wait in converted_, the first of them being mix frame convertedFirst_.
  std::unique_ptr<ChipRateConverter> converter_;
  int64_t chipSamplesDone_ = 0;
  std::vector<int16_t> chipSamples_;
  std::vector<float> chipInput_;
  std::vector<float> converted_;
  int64_t convertedFirst_ = 0;
  int64_t mixedTo_ = 0;
  bool mixHeard_ = true;  // what the mixer last said; followed at the next input
  bool heard_ = true;     // unheard, the emulator still runs (its envelopes move) unconverted
};

}  // namespace platform
