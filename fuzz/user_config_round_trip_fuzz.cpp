// Fuzz target: any bytes as user.cfg, read, written and read again. What comes back is what
// was read, with options 10 and 11 exchanged: the writer puts them in the other order.
// seeds: user.cfg
#include <cstdlib>
#include <tuple>
#include <utility>

#include "digital/sample_playback.h"
#include "digital/sound_blaster.h"
#include "fm/fm_chip.h"
#include "fuzz_machine.h"
#include "settings/player_settings.h"

namespace {

// Everything user.cfg holds, as at a fresh start.
void resetSavedState() {
  resetPlayerSettings();
  resetSoundBlasterConfig();
  resetSamplePlayback();
  resetFmChipState();
}

// Everything user.cfg holds.
auto savedState() {
  const auto& s = playerSettings;
  const auto& sb = soundBlasterConfig;
  return std::make_tuple(s.playerName, s.option1, s.option2, s.option3, s.option4, s.option5,
                         s.option6, s.option7, s.option8, s.option9, s.option10, s.option11,
                         s.option12, s.option13, s.startCash, s.skipValue, digitalSoundDisabled,
                         musicEnabled, sb.irq, sb.dmaChannel, sb.basePort, sb.dmaPagePort,
                         sb.dmaCountPort, sb.dmaAddressPort);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::startInput("user.cfg", data, size);
  resetSavedState();
  if (fuzzing::errorCodeOf([] { readUserConfig(); }) != 0) return 0;
  auto expected = savedState();
  std::swap(std::get<10>(expected), std::get<11>(expected));  // option10, option11
  if (fuzzing::errorCodeOf([] { writeUserConfig(); }) != 0) std::abort();
  resetSavedState();
  if (fuzzing::errorCodeOf([] { readUserConfig(); }) != 0) std::abort();
  if (savedState() != expected) std::abort();
  return 0;
}
