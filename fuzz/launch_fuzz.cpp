// Fuzz target: any text as BLASTER, parsed and turned into the card's DMA ports as the
// start-up does, and as a game command split into words.
#include <string>

#include "digital/sound_blaster.h"
#include "fuzz_machine.h"
#include "host/run/command_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzzing::useMachine({{"BLASTER", text}});
  resetSoundBlasterConfig();
  parseBlaster();
  const int16_t channel = soundBlasterConfig.dmaChannel;
  if (channel < 0) std::abort();
  if (channel <= kHighestDmaChannel) {
    dmaPagePortOf(channel);
    dmaAddressPortOf(channel);
    dmaCountPortOf(channel);
  }
  if (const auto words = host::splitCommandWords(text))
    if (words->empty()) std::abort();
  return 0;
}
