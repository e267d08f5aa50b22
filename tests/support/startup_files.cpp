// The files of a start: settings, instruments, the start-up sample, keyboard module, texts.
#include "support/startup_files.h"

#include "support/image_files.h"
#include "support/user_config_files.h"

namespace testing_support {

std::string errorTextLines(int lines, bool lastLineEnd) {
  std::string text;
  for (int line = 1; line <= lines; ++line) {
    text += "  error text " + std::to_string(line) + " ";
    if (line < lines || lastLineEnd) text += "\r\n";
  }
  return text;
}

void writeStartupFiles(const TempDir& game) {
  game.write("verify.tmp", "skip");
  game.write("user.cfg", previousUserConfig());
  game.write("sound/instrmnt.dat", std::string(5773, '\0'));
  game.write("sound/rev.snd", std::string(2000, '\x80'));
  // This one gets an ImageFile header; the two sound files are raw bytes.
  game.write("data/keyb.prg", imageFileBytes(std::string(600, '\x90')));
  game.write("data/errs.txt", errorTextLines(80));
}

}  // namespace testing_support
