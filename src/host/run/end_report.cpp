// The endings shown on the terminal.
#include "host/run/end_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/error_code.h"
#include "common/shown_text.h"
#include "host/outputs/messages.h"
#include "platform/cp437.h"

namespace host {
namespace {

// Turns the way a run ended into terminal text and an exit status. reportEnding takes the screen
// as ready text, in the form textScreenLines makes, and writes it to standard output first; for a
// trap or untrapped report it then sends standard error one line, either the general one or the
// one built from a launch refusal. The functions keep no state between calls.
bool isBlank(uint8_t character) { return character == ' ' || character == 0; }

// Codes that come from a file call or from reading a file's contents: only for these is the
// last file the program touched the file involved.
bool isFileFailure(int16_t code) {
  switch (code) {
    case kIllegalFunctionCall:
    case kOutOfMemory:
    case kBadFileNumber:
    case kFileNotFound:
    case kBadFileMode:
    case kInputPastEndOfFile:
    case kPermissionDenied:
    case kPathFileAccessError:
    case kPathNotFound:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool endsOnTextScreen(const platform::RunEnded& end, const platform::Vga& vga) {
  // A run stopped by its time limit or by the script's end does not count, even in text mode.
  const bool programEnded = end.how == platform::Ending::Exit ||
                            end.how == platform::Ending::Trap ||
                            end.how == platform::Ending::Untrapped;
  return programEnded && vga.mode() == platform::ScreenMode::Text80x25;
}

std::string textScreenLines(const platform::Vga& vga) {
  std::string lines, blankRows;
  for (int row = 0; row < platform::kTextRows; ++row) {
    std::string bytes;
    for (int column = 0; column < platform::kTextColumns; ++column)
      bytes += static_cast<char>(vga.text[row * platform::kTextColumns + column].character);
    while (!bytes.empty() && isBlank(static_cast<uint8_t>(bytes.back()))) bytes.pop_back();
    if (bytes.empty()) {
      blankRows += "\n";  // kept only when a row with text follows
      continue;
    }
    // With A, a blank row and B at the top and nothing below, the result is "A\n\nB\n"; the later
    // blank rows stay in blankRows and are dropped.
    lines += blankRows + platform::cp437ToUtf8(bytes) + "\n";
    blankRows.clear();
  }
  return lines;
}

std::string failureLine(const platform::RunEnded& end, const std::string& dosFile,
                        const std::filesystem::path& gameDir) {
  std::string line =
      "error " + std::to_string(end.errorCode) + " (" + errorMessage(end.errorCode) + ")";
  if (!dosFile.empty() && isFileFailure(end.errorCode))
    line += " with the file " + shownText(dosFile);
  return line + "; to find what is wrong with the game directory, run: blimztool check " +
         shownText(gameDir.string());
}

bool isFailure(const platform::RunEnded& end) {
  return end.how == platform::Ending::Trap || end.how == platform::Ending::Untrapped;
}

int exitStatusOf(const platform::RunEnded& end) {
  switch (end.how) {
    case platform::Ending::TimeLimit:
      return kTimeLimitStatus;
    case platform::Ending::ScriptEnd:
      return 0;
    // Exit, Trap and Untrapped come here, as does any other ending without a case above.
    default:
      return end.exitCode;
  }
}

bool writeStandardOutput(const std::string& text) {
  if (text.empty()) return true;
  // Cleared so that an errno left by an earlier call is not given as the reason; if it stays zero,
  // the message falls back to "write error".
  errno = 0;
  // The flush is part of the test: stdout may be buffered, so a full disk can first show there and
  // not at fputs.
  const bool written =
      std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!written)
    writeHostMessage(std::string("standard output could not be written: ") +
                     (errno ? std::strerror(errno) : "write error"));
  return written;
}

std::string launchFailureLine(const platform::RunEnded& end, const LaunchRefusal& refusal) {
  return "error " + std::to_string(end.errorCode) + " (" + errorMessage(end.errorCode) +
         ") at PLAY GAME: " + refusal.text();
}

std::string timeLimitLine(double seconds) {
  char text[96];
  // %g drops needless zeros: 90.0 shows as 90, and 1.5 stays 1.5.
  std::snprintf(text, sizeof text,
                "the run ended at its time limit, after %g s of machine time (--max-seconds)",
                seconds);
  return text;
}

bool reportEnding(const platform::RunEnded& end, const std::string& screenText,
                  const std::string& dosFile, const std::filesystem::path& gameDir,
                  const std::optional<LaunchRefusal>& refusal, std::string& refusedLine) {
  // A failure here does not end the function, so the line on standard error is still written when
  // standard output is closed.
  const bool written = writeStandardOutput(screenText);
  // Cleared before any return, so it holds text afterwards only for a refused start.
  refusedLine.clear();
  if (!isFailure(end)) return written;
  // The refusal is the failure only when the trap reports its code: the start raised it.
  const bool refusedStart =
      refusal && (end.errorCode == kFileNotFound || end.errorCode == kPathFileAccessError);
  if (!refusedStart) {
    writeHostMessage(failureLine(end, dosFile, gameDir));
    return written;
  }
  refusedLine = launchFailureLine(end, *refusal);
  writeHostMessage(refusedLine);
  return written;
}

}  // namespace host
