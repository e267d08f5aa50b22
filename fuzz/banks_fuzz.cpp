// Fuzz target: any bytes as the instrument bank sound\instrmnt.dat and as a palette, each
// through its loader.
// seeds: sound/instrmnt.dat graphics/*.pal intro/*.pl2
#include "fm/instrument_bank.h"
#include "fuzz_machine.h"
#include "screen/screen_services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::startInput("sound/instrmnt.dat", data, size);
  resetInstrumentBank();
  fuzzing::errorCodeOf([] { loadInstrumentBank(); });
  fuzzing::writeGameFile("graphics/fuzz.pal", data, size);
  setScreenMode(ScreenMode::Graphics320x200);
  fuzzing::errorCodeOf([] { loadPalette("graphics\\fuzz.pal"); });
  return 0;
}
