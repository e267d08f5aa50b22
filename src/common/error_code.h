// Failures of the program: an ErrorCode raised as an exception, and the message of each code.
#pragma once
#include <cstdint>
#include <string>

// The codes this program raises, each named once after its message.
enum ErrorNumber : int16_t {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kInputPastEndOfFile = 62,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// A failure of any operation: a whole number 1..255 with a fixed message text.
struct ErrorCode {
  int16_t code;
};

[[noreturn]] void raiseError(int16_t code);

// A failure while no trap is in force (the intro's playback). It is no ErrorCode, so no trap
// catches it on its way out; the program driver reports it.
struct UntrappedFailure {
  int16_t code;
};

// The message text that names a code ("File not found" for 53).
const char* errorMessage(int16_t code);
