// The error codes this program can meet and their messages.
#include "common/error_code.h"

void raiseError(int16_t code) { throw ErrorCode{code}; }

const char* errorMessage(int16_t code) {
  switch (code) {
    case 5: return "Illegal function call";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 11: return "Division by zero";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 62: return "Input past end of file";
    case 70: return "Permission denied";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    default: return "Unprintable error";
  }
}

namespace platform {

const char* endingName(Ending ending) {
  switch (ending) {
    case Ending::Running: return "running";
    case Ending::Exit: return "exit";
    case Ending::Trap: return "trap";
    case Ending::Untrapped: return "untrapped";
    case Ending::Launch: return "launch";
    case Ending::ScriptEnd: return "script-end";
    case Ending::TimeLimit: return "time-limit";
    case Ending::HostQuit: return "host-quit";
  }
  return "running";
}

}  // namespace platform
