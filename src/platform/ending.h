// How a run ends: the endings the state dump names, and the unwinding that carries one out
// of the program to the host.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// How a run ended, as the state dump names it.
enum class Ending { Running, Exit, Trap, Untrapped, Launch, ScriptEnd, TimeLimit, HostQuit };

const char* endingName(Ending ending);

// Thrown by the platform to leave the program for good (exit, launch, time limit, ...).
// It is no ErrorCode, so no trap of the program can catch it.
struct RunEnded {
  Ending how = Ending::Running;
  int exitCode = 0;
  int16_t errorCode = 0;  // the code behind a trap or an untrapped report
  std::string launched;   // the program started in this one's place
  // Why the host quit when nobody asked it to ("display-lost"); empty otherwise.
  std::string cause = {};
};

}  // namespace platform
