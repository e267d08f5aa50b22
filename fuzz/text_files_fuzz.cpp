// Fuzz target: any bytes as data\errs.txt and as data\scroll.txt, each through its reader;
// the scroller text always comes out 3000 characters long.
// seeds: data/errs.txt data/scroll.txt
#include "driver/startup_screen.h"
#include "fuzz_machine.h"
#include "screens/main_menu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::startInput("data/errs.txt", data, size);
  resetStartupScreen();
  resetMainMenu();
  fuzzing::errorCodeOf([] { readErrorTexts(); });
  fuzzing::writeGameFile("data/scroll.txt", data, size);
  if (fuzzing::errorCodeOf([] { fillScrollText(); }) == 0 && scrollText.size() != kScrollTextLength)
    std::abort();
  return 0;
}
