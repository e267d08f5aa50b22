// The program driver: the start-up order, the shared tables, the error trap and the
// report of a failure that no trap catches.
#pragma once
#include <cstdint>

// The whole program from start to end; it ends only by a RunEnded of the platform.
[[noreturn]] void runProgram();

// Step 1 of the start-up order: every shared table and global record zero and empty.
void createSharedTables();

// The global error trap: a fresh text screen, "Some Stupid Error : #" and the code, exit 0.
[[noreturn]] void errorTrap(int16_t code);

// A failure while no trap is in force: the code's message, then a key ends the program.
[[noreturn]] void reportUntrappedError(int16_t code);

// The intro, with its untrapped failure reported here.
void runIntroReportingFailure();

// The intro marker: true when verify.tmp was absent or shorter than 3 bytes. Deletes it.
bool introMarkerSaysRun();

// The exit status of the untrapped report.
constexpr int16_t kUntrappedExitCode = 1;
