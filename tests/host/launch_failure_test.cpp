// A PLAY GAME that cannot start the game says so without --verbose: the line on standard
// error names MAINGAME.EXE by its path, why it cannot be started and what to do, not the
// user.cfg written just before; blimztool check finds the same.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "host/run/launch.h"
#include "support/run_blimz.h"
#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

struct Refused {
  const char* what;
  const char* program;  // MAINGAME.EXE's bytes; null: no MAINGAME.EXE
  mode_t mode;
  const char* gameCommand;  // empty: none
  int errorCode;
  std::vector<std::string> said;  // fragments of the line, after the program's path
  const char* checkSays;          // blimztool check's problem line; null: not checked
};

const std::vector<Refused>& refusals() {
  static const std::vector<Refused> kCases{
      {"missing",
       nullptr,
       0,
       "",
       53,
       {"is missing", "copy the game's MAINGAME.EXE"},
       "MAINGAME.EXE: missing; \"PLAY GAME\" writes user.cfg, then fails with error 53"},
      {"script not executable",
       "#!/bin/sh\nexit 0\n",
       0644,
       "",
       75,
       {"not marked executable", "chmod +x "},
       "MAINGAME.EXE: is a script but not marked executable"},
      {"neither DOS, native nor script",
       "just text\n",
       0755,
       "",
       75,
       {"neither a DOS program", "not started"},
       "MAINGAME.EXE: is neither a DOS program"},
      {"DOS program, no emulator on the PATH",
       "MZ\x90\x00",
       0644,
       "",
       75,
       {"is a DOS program, and no DOS emulator (dosbox) is on the PATH", "install dosbox",
        "--game-command 'dosbox -exit {exe}'"},
       "MAINGAME.EXE: is a DOS program, and no DOS emulator"},
      {"game command that does not exist",
       "MZ\x90\x00",
       0644,
       "/nonexistent/emulator {exe}",
       75,
       {"/nonexistent/emulator is not an executable file", "whole path"},
       nullptr},
  };
  return kCases;
}

TEST(LaunchFailure, TheLineNamesMainGameExeTheReasonAndTheFix) {
  for (const Refused& c : refusals()) {
    TempDir work, emptyPath;
    const fs::path game = work.path() / "game";
    testing_support::makeDemoSet(game);
    std::ofstream(game / "verify.tmp") << "skip";
    fs::remove(game / "MAINGAME.EXE");
    if (c.program) {
      std::ofstream(game / "MAINGAME.EXE", std::ios::binary) << c.program;
      ::chmod((game / "MAINGAME.EXE").c_str(), c.mode);
    }
    std::vector<std::string> args;
    if (*c.gameCommand) args = {"--game-command", c.gameCommand};
    // PLAY GAME at once: no intro, and no start-up pause without a BLASTER.
    const auto run =
        testing_support::runBlimz(game, args, "1500 tap Space\n5000 end\n",
                                  {{"BLASTER", ""}, {"PATH", emptyPath.path().string()}});
    EXPECT_EQ(run.dump["ending"]["how"], "trap") << c.what << ": " << run.stderrText;
    EXPECT_EQ(run.dump["ending"]["errorCode"], c.errorCode) << c.what;
    const std::string start = "blimz: error " + std::to_string(c.errorCode) + " (";
    EXPECT_EQ(run.stderrText.rfind(start, 0), 0u) << c.what << ": " << run.stderrText;
    const std::string path = fs::absolute(game / "MAINGAME.EXE").string() + " ";
    EXPECT_NE(run.stderrText.find(path), std::string::npos) << c.what << ": " << run.stderrText;
    for (const std::string& fragment : c.said)
      EXPECT_NE(run.stderrText.find(fragment), std::string::npos)
          << c.what << ": " << fragment << " in " << run.stderrText;
    EXPECT_EQ(run.stderrText.find("user.cfg"), std::string::npos)
        << c.what << ": " << run.stderrText;
    // One line, and blimztool check finds the same fault.
    EXPECT_EQ(run.stderrText.find('\n'), run.stderrText.size() - 1) << run.stderrText;
    // The checker looks along the tester's own PATH, which may hold an emulator.
    const bool dos = c.program && std::string(c.program).rfind("MZ", 0) == 0;
    if (!c.checkSays || (dos && host::findCommand("dosbox"))) continue;
    const auto check = testing_support::runTool({"check", game.string()});
    EXPECT_EQ(check.exitStatus, 1) << c.what << ": " << check.output;
    EXPECT_NE(check.output.find(c.checkSays), std::string::npos) << c.what << ": " << check.output;
  }
}

}  // namespace
