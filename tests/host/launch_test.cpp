// Starting the game program in place: the host command's words, the choice of how a
// program file is run, and the exec itself (in a child process).
#include "host/run/launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/platform.h"
#include "support/machine_fixture.h"

using namespace testing_support;
using Words = std::vector<std::string>;

namespace {

// Follows a launch from command text to running process: host::splitCommandWords cuts the command
// into words, host::planLaunch turns a program file and a MachineConfig into a LaunchPlan, and
// host::execLaunch carries the plan out. Plans are mostly compared as plain data. Where the exec
// itself matters it happens in a forked child, and shell scripts standing in for the emulator
// report back through their exit status and a file they write. Refused launches are compared by
// error code, with 0 for a plan that was made.
struct SplitCase {
  const char* command;
  std::optional<Words> words;
};

TEST(SplitCommandWords, QuotesAsAShellButExpandsNothing) {
  // An unclosed quote, a trailing backslash or a command of blanks gives std::nullopt, while a
  // quoted empty word counts: emu '' is two words. Inside double quotes \" and \$ lose their
  // backslash; inside single quotes x\y keeps it.
  const SplitCase cases[] = {
      {"emu -x", Words{"emu", "-x"}},
      {"  emu\t -x  ", Words{"emu", "-x"}},
      {"emu 'a b' c", Words{"emu", "a b", "c"}},
      {R"(emu "say \"hi\" \$HOME" 'x\y')", Words{"emu", R"(say "hi" $HOME)", R"(x\y)"}},
      {R"(emu a\ b)", Words{"emu", "a b"}},
      {"emu $HOME `id` $(id) a;b |c *", Words{"emu", "$HOME", "`id`", "$(id)", "a;b", "|c", "*"}},
      {"emu ''", Words{"emu", ""}},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"emu 'open", std::nullopt},
      {"emu \"open", std::nullopt},
      {"emu \\", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(host::splitCommandWords(c.command), c.words) << c.command;
}

// PATH set for one test and put back afterwards.
class PathFor {
 public:
  explicit PathFor(const std::string& path) {
    const char* old = std::getenv("PATH");
    // An unset PATH and an empty one differ, so had_ records which it was. The text is copied
    // because the pointer from getenv may not survive the setenv below.
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv("PATH", path.c_str(), 1);
  }
  ~PathFor() {
    if (had_) {
      ::setenv("PATH", old_.c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }

 private:
  bool had_ = false;
  std::string old_;
};

// Runs execLaunch in a child and returns its exit status.
int statusOfExec(const host::LaunchPlan& plan) {
  const pid_t child = ::fork();
  if (child == 0) {
    // A successful exec does not come back, so the _exit below is reached only on failure. It
    // keeps the child from running on through the remaining tests, and 99 differs from the
    // scripts' own statuses.
    host::execLaunch(plan);
    ::_exit(99);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LaunchPlanTest : public MachineTest {
 protected:
  std::filesystem::path executable(const std::string& relative, const std::string& text) {
    auto file = dir.write(relative, text);
    ::chmod(file.c_str(), 0755);
    return file;
  }
  platform::MachineConfig configWith(const std::string& gameCommand) {
    platform::MachineConfig config;
    config.gameDir = dir.path();
    config.gameCommand = gameCommand;
    // This PATH is only handed to the started program. The emulator search uses the PATH of the
    // test process, which PathFor sets.
    config.environment = {{"BLASTER", "A220 I7 D1 T4"}, {"PATH", "/bin"}};
    return config;
  }
  int16_t planError(const std::filesystem::path& program, const std::string& gameCommand) {
    return errorCodeOf([&] { host::planLaunch(program, configWith(gameCommand)); });
  }
  // The NUL is added as a char because a string built from a literal stops at its first NUL.
  const std::string dosProgram = std::string("MZ\x90") + '\0' + " a DOS program";
};

TEST_F(LaunchPlanTest, NativeProgramIsStartedItselfInTheGameDirectoryWithTheEnvironment) {
  const auto program = executable("MAINGAME.EXE", "#!/bin/sh\nexit 0\n");
  // A command is configured, yet the plan holds the program alone: the #! at its start decides,
  // not the .EXE name.
  const auto plan = host::planLaunch(program, configWith("emu"));
  EXPECT_EQ(plan.arguments, Words{program.string()});
  EXPECT_EQ(plan.directory, dir.path());
  EXPECT_EQ(plan.environment, (Words{"BLASTER=A220 I7 D1 T4", "PATH=/bin"}));
}

TEST_F(LaunchPlanTest, ProgramThatCannotBeStartedIs75) {
  const auto plain = dir.write("MAINGAME.EXE", "#!/bin/sh\nexit 0\n");
  ::chmod(plain.c_str(), 0644);
  EXPECT_EQ(planError(plain, ""), 75);
  const auto unreadable = dir.write("OTHER.EXE", dosProgram);
  ::chmod(unreadable.c_str(), 0000);
  if (::access(unreadable.c_str(), R_OK) != 0) {  // root reads it anyway
    // The command names a program here, so the refusal comes from the unreadable file and not from
    // a lack of an emulator.
    EXPECT_EQ(planError(unreadable, "/bin/true"), 75);
  }
}

TEST_F(LaunchPlanTest, DosProgramGoesThroughTheGameCommandWithItsPlaceholders) {
  const auto program = dir.write("MAINGAME.EXE", dosProgram);
  const auto emulator = executable("bin/emu", "#!/bin/sh\n");
  const std::string e = emulator.string(), p = program.string(), d = dir.path().string();
  struct Case {
    std::string command;
    Words arguments;
  };
  // Without a placeholder the program is added as the last word; with {exe} it is not added again.
  // Filling happens inside words already split, so the quoted mount stays one word. With the game
  // in /g, {dir}/{exe}{exe} becomes /g//g/MAINGAME.EXE/g/MAINGAME.EXE.
  const Case cases[] = {
      {e + " -fast", {e, "-fast", p}},
      {e + " --run {exe} -c 'mount c {dir}'", {e, "--run", p, "-c", "mount c " + d}},
      {e + " {dir}/{exe}{exe}", {e, d + "/" + p + p}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::planLaunch(program, configWith(c.command)).arguments, c.arguments) << c.command;
  }
  EXPECT_EQ(planError(program, (dir.path() / "bin/missing").string() + " {exe}"), 75);

  // A game directory whose name holds a placeholder is filled in once, as it is.
  const auto odd = dir.path() / "{dir}{exe}";
  const auto oddProgram = dir.write("{dir}{exe}/MAINGAME.EXE", dosProgram);
  platform::MachineConfig config = configWith(e + " {exe} {dir}");
  config.gameDir = odd;
  EXPECT_EQ(host::planLaunch(oddProgram, config).arguments,
            (Words{e, oddProgram.string(), odd.string()}));
  EXPECT_EQ(planError(program, "emu 'open"), 75);
}

TEST_F(LaunchPlanTest, DosProgramWithoutCommandUsesAnEmulatorOnThePathOrIs75) {
  const auto program = dir.write("MAINGAME.EXE", dosProgram);
  {
    // PATH names a folder that does not exist, so a dosbox installed on the machine cannot be
    // found. The block ends this PathFor before the next one starts.
    PathFor path((dir.path() / "none").string());
    EXPECT_EQ(planError(program, ""), 75);
  }
  executable("bin/dosbox", "#!/bin/sh\n");
  PathFor path((dir.path() / "none").string() + ":" + (dir.path() / "bin").string());
  const auto plan = host::planLaunch(program, configWith(""));
  // The first word stays the bare name, while plan.program holds the full path the search found.
  EXPECT_EQ(plan.arguments, (Words{"dosbox", "-exit", program.string()}));
  EXPECT_EQ(plan.program, dir.path() / "bin/dosbox");
}

TEST_F(LaunchPlanTest, ARelativePathEntryIsTakenFromHereAndNeverSearchedAgainInTheGameDirectory) {
  // The game directory holds a bin/dosbox of its own, which must never run.
  const std::filesystem::path game = dir.path() / "game";
  std::filesystem::create_directories(game);
  const auto program = dir.write("game/MAINGAME.EXE", dosProgram);
  executable("game/bin/dosbox", "#!/bin/sh\necho wrong > \"$(pwd)/ran.txt\"\nexit 3\n");
  executable("here/bin/dosbox", "#!/bin/sh\necho right > \"$(pwd)/ran.txt\"\nexit 5\n");
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path() / "here");
  PathFor path("bin");
  platform::MachineConfig config = configWith("");
  config.gameDir = game;
  // Planned while the current directory is "here", so the entry "bin" must be resolved now. A
  // second search after the change to the game directory would find the other script and exit with
  // 3 instead of 5.
  const auto plan = host::planLaunch(program, config);
  std::filesystem::current_path(here);
  EXPECT_EQ(plan.program, dir.path() / "here/bin/dosbox");
  EXPECT_EQ(statusOfExec(plan), 5);
  EXPECT_EQ(readFile(game / "ran.txt"), "right\n");
}

TEST_F(LaunchPlanTest, AProgramFileThatIsNoneOfDosNativeOrScriptIs75) {
  struct Case {
    const char* name;
    std::string bytes;
    int16_t code;
  };
  // Each file is made executable, so its bytes alone decide. The ELF literal is split because \x7f
  // would otherwise take the E as a further hex digit.
  const Case cases[] = {
      {"shell text without #!", "echo started > started.txt\n", 75},
      {"empty", "", 75},
      {"one byte", "M", 75},
      {"script", "#!/bin/sh\nexit 0\n", 0},
      {"native",
       std::string("\x7f"
                   "ELF\x02\x01\x01",
                   7),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto program = executable("MAINGAME.EXE", c.bytes);
    EXPECT_EQ(planError(program, ""), c.code);
  }
}

TEST_F(LaunchPlanTest, StartInPlaceFindsTheFileInAnyCaseAndEndsTheRun) {
  host::Launcher launcher;
  platform::machine().setProgramStarter(&launcher);
  EXPECT_EQ(errorCodeOf([] { startProgramInPlace("MAINGAME.EXE"); }), 53);
  EXPECT_FALSE(launcher.plan());
  const auto program = executable("maingame.exe", "#!/bin/sh\nexit 0\n");
  platform::RunEnded end;
  try {
    startProgramInPlace("MAINGAME.EXE");
  } catch (const platform::RunEnded& e) {
    // A launch leaves startProgramInPlace as an exception, with the plan kept in the launcher;
    // nothing is exec'd here.
    end = e;
  }
  EXPECT_EQ(end.how, platform::Ending::Launch);
  // The ending keeps the name as it was asked for, while the plan has the file's real spelling.
  EXPECT_EQ(end.launched, "MAINGAME.EXE");
  ASSERT_TRUE(launcher.plan());
  EXPECT_EQ(launcher.plan()->arguments, Words{program.string()});
}

TEST_F(LaunchPlanTest, ExecPassesEveryWordAsItIsWithNoShellBetween) {
  // A game directory whose name would do things if a shell ever read it.
  const std::filesystem::path game = dir.path() / "odd dir;touch pwned;$(touch pwned2)";
  std::filesystem::create_directories(game);
  const auto recorder =
      executable("bin/record",
                 "#!/bin/sh\n"
                 "printf '%s|' \"$(pwd)\" \"$BLASTER\" \"$#\" \"$@\" > \"$(pwd)/record.txt\"\n"
                 "exit 7\n");
  const auto program = game / "MAINGAME.EXE";
  dir.write(std::filesystem::relative(program, dir.path()).string(), dosProgram);
  platform::MachineConfig config = configWith(recorder.string() + " -c 'mount c {dir}' {exe}");
  config.gameDir = game;
  const auto plan = host::planLaunch(program, config);
  EXPECT_EQ(statusOfExec(plan), 7);
  // printf repeats its format for each argument, so every word ends in a bar. The 3 counts -c, the
  // mount text and the program; the script's own name is not counted.
  EXPECT_EQ(readFile(game / "record.txt"), game.string() + "|A220 I7 D1 T4|3|-c|mount c " +
                                               game.string() + "|" + program.string() + "|");
  EXPECT_FALSE(std::filesystem::exists(game / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(game / "pwned2"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
}

TEST_F(LaunchPlanTest, ExecOfAVanishedProgramReturnsTheReason) {
  host::LaunchPlan plan{{(dir.path() / "gone").string()}, dir.path(), {}, {}};
  const pid_t child = ::fork();
  // execLaunch returns its reason as text, which cannot pass through an exit status, so the child
  // turns a non-empty one into 42 and an empty one into 1.
  if (child == 0) ::_exit(host::execLaunch(plan).empty() ? 1 : 42);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 42);
}

}  // namespace

namespace {

TEST(GameCommandOption, CommandThatCannotBeSplitIsRefusedWithStatus2) {
  TempDir game;
  const BlimzRun run = runBlimz(game.path(), {"--game-command", "emu 'open"});
  // The same unclosed quote gives 75 from planLaunch; given as an option it is refused with 2, and
  // the message names the option.
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("--game-command"), std::string::npos) << run.stderrText;
}

}  // namespace
