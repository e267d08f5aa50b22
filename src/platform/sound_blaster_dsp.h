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
// deliver stalls the DSP until it does.
#pragma once
#include <array>
#include <cstdint>
#include <deque>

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

class SoundBlasterDsp : public PortDevice, public SoundSource {
 public:
  SoundBlasterDsp(uint16_t basePort, int dmaChannel, DmaController& dma, const int64_t* nowUs,
                  SoundMixer& mixer);

  void claimPorts(PortBus& bus);
  uint8_t readPort(uint16_t port) override;
  void writePort(uint16_t port, uint8_t value) override;
  void mixInto(float* mix, int64_t first, int count) override;

  bool speakerOn() const { return speakerOn_; }
  bool transferRunning() const { return transfer_.running; }
  uint8_t timeConstant() const { return timeConstant_; }
  uint8_t mixerRegister(uint8_t index) const { return mixer_[index]; }

 private:
  struct Transfer {
    bool running = false;
    int32_t bytesLeft = 0;  // still to take from the DMA channel
    int64_t periodUs = 0;   // one sample
    // Machine time in 1/kMixRate microseconds, so output frames compare exactly.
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
  void resetMixer();
  bool answerWaiting();
  void stepTransferTo(int64_t frameScaled);

  uint16_t base_;
  int dmaChannel_;
  DmaController& dma_;
  const int64_t* nowUs_;
  SoundMixer& mixerBus_;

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

  uint8_t mixerIndex_ = 0;
  std::array<uint8_t, 256> mixer_{};
};

}  // namespace platform
