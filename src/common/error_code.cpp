// The error codes this program can meet and their messages.
#include "common/error_code.h"

// Throws the code unchecked, as an ErrorCode by value; handlers such as the one in runProgram
// catch it by const reference and pass its number to errorMessage.
void raiseError(int16_t code) { throw ErrorCode{code}; }

// The texts are string literals, so the pointer stays valid and the caller frees nothing.
const char* errorMessage(int16_t code) {
  switch (code) {
    case kIllegalFunctionCall:
      return "Illegal function call";
    case kOverflow:
      return "Overflow";
    case kOutOfMemory:
      return "Out of memory";
    case kSubscriptOutOfRange:
      return "Subscript out of range";
    case kDivisionByZero:
      return "Division by zero";
    case kFileNotFound:
      return "File not found";
    case kBadFileMode:
      return "Bad file mode";
    case kInputPastEndOfFile:
      return "Input past end of file";
    case kPermissionDenied:
      return "Permission denied";
    case kPathFileAccessError:
      return "Path/File access error";
    case kPathNotFound:
      return "Path not found";
    // Codes without a case end here, so the result is never null and errorTrap can append it to a
    // string.
    default:
      return "Unprintable error";
  }
}
