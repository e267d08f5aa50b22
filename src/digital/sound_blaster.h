// Sound Blaster settings and the DSP primitives.
#pragma once
#include <cstdint>

struct SoundBlasterConfig {
  int16_t basePort = 0;
  int16_t irq = 0;
  int16_t dmaChannel = 0;
  int16_t dmaPagePort = 0;
  int16_t dmaAddressPort = 0;
  int16_t dmaCountPort = 0;
};
extern SoundBlasterConfig soundBlasterConfig;

// Card ports, as offsets from basePort.
constexpr int16_t kMixerIndexPort = 0x4;
constexpr int16_t kMixerDataPort = 0x5;
constexpr int16_t kDspResetPort = 0x6;
constexpr int16_t kDspReadDataPort = 0xA;
constexpr int16_t kDspWritePort = 0xC;       // command/data; on read, bit 7: not ready
constexpr int16_t kDspReadStatusPort = 0xE;  // bit 7: a byte waits at kDspReadDataPort

// The two DMA controllers' channels are 0..7; a higher one in BLASTER disables the card.
constexpr int16_t kHighestDmaChannel = 7;

// The first DMA controller's ports, and what the DSP's transfers write there.
constexpr uint16_t kDmaSingleMaskPort = 0x0A;
constexpr uint16_t kDmaModePort = 0x0B;
constexpr uint16_t kDmaClearFlipFlopPort = 0x0C;
constexpr int16_t kDmaMaskBit = 4;
constexpr int16_t kDmaSingleReadMode = 0x48;  // single transfer, increment, memory to device

// basePort + offset.
uint16_t cardPort(int16_t offset);

void parseBlaster();
void writeDsp(int16_t value);
int16_t resetDsp();

// The DMA port tables, for a channel of 0..7.
int16_t dmaPagePortOf(int16_t dmaChannel);
int16_t dmaAddressPortOf(int16_t dmaChannel);
int16_t dmaCountPortOf(int16_t dmaChannel);
// Channels 0..3: the 8-bit channels the DSP's transfers can use.
bool dmaChannelOnFirstController(int16_t dmaChannel);

void resetSoundBlasterConfig();
