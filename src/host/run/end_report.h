// What the person sees when a run ends: the final text screen on standard output, as a DOS
// program's screen stays on the console, and after a failure one line on standard error.
#pragma once
#include <filesystem>
#include <string>

#include "host/run/launch.h"
#include "platform/ending.h"
#include "platform/vga.h"

namespace host {

// The exit status of a run that reached --max-seconds.
constexpr int kTimeLimitStatus = 124;
// The display connection was lost mid-run (sysexits' "service unavailable"); the ending's cause.
constexpr int kDisplayLostStatus = 69;
constexpr const char* kDisplayLostCause = "display-lost";
constexpr const char* kDisplayLostLine = "display lost: the connection to the display server broke";

// Whether the run ended on a text screen the program left (the trap, the farewell, the
// untrapped report), which then goes to standard output.
bool endsOnTextScreen(const platform::RunEnded& end, const platform::Vga& vga);

// The rows of the text screen as UTF-8 lines: each row without its trailing blanks, and no
// blank rows at the end.
std::string textScreenLines(const platform::Vga& vga);

// After the trap or the untrapped report: the code, its message, the DOS file involved (empty:
// none) and the next step, "blimztool check DIR".
std::string failureLine(const platform::RunEnded& end, const std::string& dosFile,
                        const std::filesystem::path& gameDir);

// The trap and the untrapped report: the endings that are failures of the program.
bool isFailure(const platform::RunEnded& end);

// The exit status of an ending: the program's own, 124 at the time limit, 0 at the script's end.
int exitStatusOf(const platform::RunEnded& end);

// Writes the text to standard output whole; false (and said on standard error) when it
// could not be: a closed pipe, a full disk.
bool writeStandardOutput(const std::string& text);

// After a refused start of the game: the code, its message, the program file, why it cannot
// be started and what to do about it.
std::string launchFailureLine(const platform::RunEnded& end, const LaunchRefusal& refusal);

// A run ended by --max-seconds: how much machine time it had.
std::string timeLimitLine(double seconds);

// What the player is shown once the window is closed: the final text screen on standard
// output, and after a failure one line on standard error, which for a refused start of the
// game (`refusal`) names the program file and why; that line also goes to `refusedLine`
// (a window shows it in a message box too). False when standard output failed.
bool reportEnding(const platform::RunEnded& end, const std::string& screenText,
                  const std::string& dosFile, const std::filesystem::path& gameDir,
                  const std::optional<LaunchRefusal>& refusal, std::string& refusedLine);

}  // namespace host
