// The files every start reads before the main menu, for tests that run the whole program.
#pragma once
#include <string>

#include "support/run_blimz.h"

namespace testing_support {

// user.cfg of a previous run: name "Ann", options 1..13, cash 5,000,000, skip 9, both sound
// flags, and a card at 0x240, IRQ 5, channel 3 with its ports.
std::string previousUserConfig();

// `lines` lines "  error text N " with line ends (the last one only when asked).
std::string errorTextLines(int lines, bool lastLineEnd = true);

// user.cfg, sound\instrmnt.dat, sound\rev.snd, data\keyb.prg, data\errs.txt and a verify.tmp
// that skips the intro.
void writeStartupFiles(const TempDir& game);

}  // namespace testing_support
