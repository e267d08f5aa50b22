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

void parseBlaster();
void writeDsp(int16_t value);
int16_t resetDsp();

// The DMA port tables, for a channel of 0..7.
int16_t dmaPagePortOf(int16_t dmaChannel);
int16_t dmaAddressPortOf(int16_t dmaChannel);
int16_t dmaCountPortOf(int16_t dmaChannel);

void resetSoundBlasterConfig();
