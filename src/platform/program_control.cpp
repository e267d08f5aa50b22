// Starting the game program in place of this one: finding MAINGAME.EXE, letting the host
// check how it is started, and ending the run.
#include "platform/program_control.h"

#include "platform/machine.h"
#include "platform/platform.h"

using platform::machine;

void startProgramInPlace(const std::string& name) {
  auto& m = machine();
  m.clock().spend(platform::kFileCallUs);
  if (!m.files().closeAll()) raiseError(kPathFileAccessError);
  diagnostic("start " + name + " in place of this program");
  const auto program = m.files().findExisting(name);
  if (!program) {
    diagnostic(name + ": " + errorMessage(kFileNotFound));
    if (m.programStarter()) m.programStarter()->missing(name, m.config());
    raiseError(kFileNotFound);
  }
  if (!m.programStarter()) {
    diagnostic("this host starts no other program");
    raiseError(kPathFileAccessError);
  }
  m.programStarter()->prepare(*program, m.config());
  throw platform::RunEnded{platform::Ending::Launch, 0, 0, name};
}
