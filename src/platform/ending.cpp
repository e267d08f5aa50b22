// The names of the endings, as the state dump writes them.
#include "platform/ending.h"

namespace platform {

const char* endingName(Ending ending) {
  switch (ending) {
    case Ending::Running:
      return "running";
    case Ending::Exit:
      return "exit";
    case Ending::Trap:
      return "trap";
    case Ending::Untrapped:
      return "untrapped";
    case Ending::Launch:
      return "launch";
    case Ending::ScriptEnd:
      return "script-end";
    case Ending::TimeLimit:
      return "time-limit";
    case Ending::HostQuit:
      return "host-quit";
  }
  return "running";
}

}  // namespace platform
