// The files every start reads before the main menu, for tests that run the whole program.
#pragma once
#include <string>

#include "support/run_blimz.h"
#include "support/user_config_files.h"

namespace testing_support {

// `lines` lines "  error text N " with line ends (the last one only when asked).
std::string errorTextLines(int lines, bool lastLineEnd = true);

// user.cfg, sound\instrmnt.dat, sound\rev.snd, data\keyb.prg, data\errs.txt and a verify.tmp
// that skips the intro.
void writeStartupFiles(const TempDir& game);

}  // namespace testing_support
