// Standard output that cannot take the final screen (a closed pipe, a full disk) is a failed
// output: status 74, said on standard error, once every other output is finished.
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/run_blimz.h"
#include "support/spawn.h"
#include "support/temp_dir.h"

using namespace testing_support;

namespace {

struct Ended {
  int status = -1;
  std::string stderrText;
};

// blimz with `args` after its own, standard output to /dev/full or into a pipe nobody reads.
Ended runWithBrokenOutput(const std::vector<std::string>& args, bool pipeClosed,
                          const TempDir& work) {
  std::vector<std::string> command = {BLIMZ_BINARY};
  for (const std::string& a : args) command.push_back(a);
  Spawn spawn(command);
  spawn.stderrFile = work.path() / "stderr.txt";
  int ends[2] = {-1, -1};
  if (pipeClosed) {
    if (::pipe(ends) != 0) return {};
    ::close(ends[0]);
    spawn.passFds = {{ends[1], 1}};
  } else {
    spawn.stdoutFile = "/dev/full";
  }
  Child child(spawn);
  if (ends[1] >= 0) ::close(ends[1]);
  return {child.wait(), readFile(spawn.stderrFile)};
}

TEST(StandardOutput, AFinalScreenThatCannotBeWrittenIs74WithTheDumpWritten) {
  for (const bool pipeClosed : {true, false}) {
    SCOPED_TRACE(pipeClosed ? "closed pipe" : "/dev/full");
    TempDir game, work;
    testing_support::makeBrokenGame(game);
    const auto dump = work.path() / "dump.json";
    // No data but an empty MAINGAME.EXE: the trap's text screen is the final screen.
    const Ended e = runWithBrokenOutput(
        {"--headless", "--game-dir", game.path().string(), "--dump-state", dump.string()},
        pipeClosed, work);
    EXPECT_EQ(e.status, 74);
    EXPECT_NE(e.stderrText.find(pipeClosed ? "standard output could not be written: Broken pipe"
                                           : "standard output could not be written: No space"),
              std::string::npos)
        << e.stderrText;
    EXPECT_NE(readFile(dump).find("\"trap\""), std::string::npos);
  }
}

TEST(StandardOutput, AnAnswerThatCannotBeWrittenIs74) {
  for (const char* option : {"--version", "--help", "--print-config"}) {
    for (const bool pipeClosed : {true, false}) {
      TempDir work;
      const Ended e = runWithBrokenOutput({option}, pipeClosed, work);
      EXPECT_EQ(e.status, 74) << option << pipeClosed;
      EXPECT_NE(e.stderrText.find("standard output could not be written"), std::string::npos)
          << option << pipeClosed;
    }
  }
}

}  // namespace
