// The Sound Blaster card's digital sound processor (DSP) and its mixer chip, at a base port.
//
// Ports, as offsets from the base port:
//   +0x4  mixer register index (write; reads back)
//   +0x5  mixer register data. Register 0x00: any write resets the mixer. Register 0x22:
//         master volume, left in bits 7..4, right in bits 3..0 (15: full, 0: off)
//   +0x6  DSP reset: write 1, then 0; kDspResetAnswerUs after the 0 the DSP has 0xAA waiting
//   +0xA  DSP read data: the next waiting byte
//   +0xC  write: a DSP command or its data byte; read: bit 7 set while the DSP still takes in
//         the last byte (kDspWriteBusyUs after each write)
//   +0xE  read: bit 7 set while a byte waits at +0xA
// Commands:
//   0x14 lo hi  8-bit single-cycle DMA output of (hi * 256 + lo) + 1 bytes
//   0x40 tc     time constant: 1,000,000 / (256 - tc) samples a second
//   0xD1, 0xD3  speaker on, off (a reset leaves it off; the transfer runs on unheard)
//   0xE1        version: two bytes, major then minor
// Output: each sample byte holds the DAC (0x80 is the zero level) for its 256 - tc us. The
// DSP takes the byte from its DMA channel when its sample time comes; a channel that does not
// deliver stalls the DSP until it does, and the DAC holds its level meanwhile.
// What is heard: the DAC's samples, converted band-limited to the mix rate (no images of the
// sample's spectrum above its own Nyquist frequency), then the output stage's low-pass.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/dma_controller.h"
#include "platform/port_bus.h"
#include "platform/sound_mixer.h"

namespace platform {

constexpr uint16_t kSoundBlasterDefaultPort = 0x220;
constexpr int kSoundBlasterDefaultIrq = 7;
constexpr int kSoundBlasterDefaultDma = 1;

constexpr int64_t kDspResetAnswerUs = 20;
constexpr int64_t kDspWriteBusyUs = 6;
constexpr uint8_t kDspVersionMajor = 3;
constexpr uint8_t kDspVersionMinor = 2;
constexpr uint8_t kMixerMasterVolumeReset = 0x99;

class Resampler;

// The output stage's low-pass: 2nd order (12 dB an octave) at 3.2 kHz, the filter after the
// DAC of the Pro cards as DOSBox Staging models it (its sb_filter "sbpro1"/"sbpro2" setting).
constexpr double kDspOutputLowPassHz = 3200.0;

// A biquad section (direct form I), for the output low-pass.
class Biquad {
 public:
  static Biquad butterworthLowPass(double cutoffHz, double sampleRateHz);
  float step(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class SoundBlasterDsp : public PortDevice, public SoundSource {
 public:
  SoundBlasterDsp(uint16_t basePort, int dmaChannel, DmaController& dma);
  ~SoundBlasterDsp() override;

  // Writes change the sound: the bus renders it up to each one first.
  void claimPorts(PortBus& bus);
  uint8_t readPort(uint16_t port, int64_t nowUs) override;
  void writePort(uint16_t port, uint8_t value, int64_t nowUs) override;
  void takeInputTo(int64_t frame) override;
  void padInputFrom(int64_t frame) override;
  void mixInto(float* mix, int64_t first, int count) override;
  void hearMix(bool heard) override { mixHeard_ = heard; }

  bool speakerOn() const { return speakerOn_; }
  bool transferRunning() const { return transfer_.running; }
  uint8_t timeConstant() const { return timeConstant_; }
  uint8_t mixerRegister(uint8_t index) const { return mixerChip_[index]; }

 private:
  struct Transfer {
    bool running = false;
    int32_t bytesLeft = 0;  // still to take from the DMA channel
    int64_t periodUs = 0;   // one sample
    // Machine time in 1/kMixRateHz microseconds, so output frames compare exactly.
    int64_t nextSampleScaled = 0;
    uint8_t level = 0x80;
  };

  // Master volume register: one nibble a side.
  static int leftNibble(uint8_t volume) { return volume >> 4; }
  static int rightNibble(uint8_t volume) { return volume & 0x0F; }
  static float gainOf(int nibble);

  void beginReset();
  void endReset();
  void takeByte(uint8_t value);
  void runCommand();
  void startTransfer(int32_t lengthBytes);
  void resetMixerChip();
  bool answerWaiting();
  void stepTransferTo(int64_t frameScaled);
  void startOutput();
  void playSamplesTo(int64_t frame, bool takeBytes);
  void convertInput();
  void followListeners();
  void dropMixedFrames();

  uint16_t base_;
  int dmaChannel_;
  DmaController& dma_;
  int64_t accessUs_ = 0;  // the machine time of the port access being handled

  bool inReset_ = false;
  int64_t answerAtUs_ = -1;  // when the reset's 0xAA arrives; -1: none due
  int64_t busyUntilUs_ = 0;
  std::deque<uint8_t> readBuffer_;
  uint8_t lastRead_ = 0xFF;
  // The command being collected: its bytes so far and how many it takes.
  std::array<uint8_t, 3> command_{};
  int commandBytes_ = 0;
  int commandNeeds_ = 0;

  uint8_t timeConstant_ = 0;
  bool speakerOn_ = false;
  Transfer transfer_;

  // The DAC's output on its way to the mix. While it runs, the DAC is sampled every period;
  // converted frame i is mix frame convertedFirst_ + i.
  struct Output {
    std::unique_ptr<Resampler> resampler;
    bool running = false;
    int64_t periodUs = 0;
    int64_t nextSampleScaled = 0;  // in 1/kMixRateHz us
    int silentSamples = 0;         // since the sound ended
    std::vector<float> input;      // left and right, as the master volume sets them
    std::vector<float> converted;
    int64_t convertedFirst = 0;
    int64_t mixedTo = 0;
    Biquad lowPass[kMixChannels];
    bool heard = true;  // unheard, the samples still take their time but are not converted
  };
  Output output_;
  int64_t inputFrame_ = 0;

  uint8_t mixerIndex_ = 0;
  bool mixHeard_ = true;                  // what the mixer last said; followed at the next input
  std::array<uint8_t, 256> mixerChip_{};  // the card's mixer chip: its register file
};

}  // namespace platform
