// Configuration files: their lines, the order of the four sources, the errors with file
// and line, and --print-config.
#include "host/run/config_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/shown_text.h"
#include "support/run_blimz.h"
#include "support/spawn.h"

using namespace testing_support;

namespace {

// These tests cover the way from a configuration file's text to the options of a run. The first
// two hand text straight to host::parseConfigText and look at the settings or the error it
// returns. The others run the blimz binary, mostly with --print-config, and judge its exit status
// and output. For the order of the sources, printConfig writes the files of a Sources value into
// fresh folders and returns the output as a Printed, from which lineOf picks the line of one
// option.
TEST(ConfigText, ReadsNamesValuesAndComments) {
  std::vector<host::OptionSetting> settings;
  ASSERT_FALSE(host::parseConfigText(
      "# a comment\n\n  scale = 2  \nfullscreen=on # big\r\ngame-command = dosbox {exe}\n",
      "x.conf", settings));
  ASSERT_EQ(settings.size(), 3u);
  EXPECT_EQ(settings[0].name, "scale");
  EXPECT_EQ(settings[0].value, "2");
  EXPECT_EQ(settings[0].origin, "x.conf:3");
  EXPECT_EQ(settings[1].name, "fullscreen");
  EXPECT_EQ(settings[1].value, "on");
  // Blanks and braces inside a value are kept; just the ends are trimmed.
  EXPECT_EQ(settings[2].value, "dosbox {exe}");
}

TEST(ConfigText, ABadLineIsNamedByFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {Case{"scale = 2\nfullscreen\n", "a.conf:2: expected name = value"},
                        Case{"--scale = 2\n", "a.conf:1: '--scale' is not an option name"},
                        Case{"\n\nscale =\n", "a.conf:3: scale needs a value"},
                        Case{"= 4\n", "a.conf:1: '' is not an option name"}}) {
    // A fresh list for each text, so no case sees the settings of an earlier one.
    std::vector<host::OptionSetting> settings;
    const auto why = host::parseConfigText(c.text, "a.conf", settings);
    ASSERT_TRUE(why.has_value()) << c.text;
    EXPECT_EQ(*why, c.error);
  }
}

// blimz --print-config with the four sources: files written where given (empty: none).
struct Sources {
  // Listed from weakest to strongest: a later source overrides an earlier one, option by option.
  std::string user, gameDir, extra;
  std::vector<std::string> commandLine;
};

struct Printed {
  int exitStatus = -1;
  std::string text;  // standard output, then standard error, the temporary folders left out
};

// Runs blimz --print-config with the four sources: files written where given (empty: none).
Printed printConfig(const Sources& s) {
  // Both folders are new, so neither the settings of whoever runs the tests nor an earlier case
  // can leak in.
  TempDir home, game;
  Spawn spawn({BLIMZ_BINARY, "--print-config", "--game-dir", game.path().string()});
  spawn.home = home.path();
  // The listing goes to standard output and errors to standard error. Merging them lets a test
  // search a single text for either.
  spawn.stderrToStdout = true;
  if (!s.user.empty()) home.write(".config/blimz/blimz.conf", s.user);
  if (!s.gameDir.empty()) game.write("blimz.conf", s.gameDir);
  if (!s.extra.empty())
    spawn.args.insert(spawn.args.end(), {"--config", home.write("extra.conf", s.extra).string()});
  spawn.args.insert(spawn.args.end(), s.commandLine.begin(), s.commandLine.end());
  const Finished finished = runToEnd(spawn);
  Printed printed{finished.exitStatus, finished.stdoutText};
  // The added line break lets lineOf search for a break before the name even on the first line.
  printed.text = "\n" + printed.text;
  // Temporary folder names change from run to run. Every occurrence is cut out, so an origin in
  // the game folder reads as /blimz.conf:1 and can be compared exactly.
  for (const auto& dir : {home.path().string(), game.path().string()})
    for (size_t at; (at = printed.text.find(dir)) != std::string::npos;)
      printed.text.erase(at, dir.size());
  return printed;
}

// Returns an empty string when the option isn't listed.
std::string lineOf(const std::string& printed, const std::string& name) {
  // The line break before the name and the equals sign after it keep the search from matching part
  // of a longer name.
  const size_t at = printed.find("\n" + name + " = ");
  if (at == std::string::npos) return "";
  std::string line = printed.substr(at + 1, printed.find('\n', at + 1) - at - 1);
  // The value and its origin, with the padding between them squeezed to one blank.
  const size_t hash = line.find("  ");
  // Here hash is where the padding starts, not where the # is. In "fm = off    # x" the padding
  // starts at 8 and the # is at 12, so 12 - 8 - 1 = 3 blanks go and one stays.
  if (hash != std::string::npos) line.erase(hash, line.find('#') - hash - 1);
  return line;
}

// Three options show three depths: fm is set in the user's file alone and keeps that value, scale
// runs through 2, 3 and 4 and ends with the --config file, and sb-irq goes from 5 over 9 to 10 on
// the command line.
TEST(ConfigSources, TheLaterSourceWinsAndEachOptionSaysWhereItCameFrom) {
  const Printed run = printConfig({"scale = 2\nsb-irq = 5\nfm = off\n",
                                   "scale = 3\nsb-irq = 9\n",
                                   "scale = 4\n",
                                   {"--sb-irq", "10"}});
  ASSERT_EQ(run.exitStatus, 0) << run.text;
  const std::string& out = run.text;
  EXPECT_NE(lineOf(out, "scale").find("scale = 4 # "), std::string::npos) << out;
  EXPECT_NE(lineOf(out, "scale").find("extra.conf:1"), std::string::npos) << out;
  EXPECT_EQ(lineOf(out, "sb-irq"), "sb-irq = 10 # the command line") << out;
  EXPECT_NE(lineOf(out, "fm").find("/blimz/blimz.conf:3"), std::string::npos) << out;
  EXPECT_EQ(lineOf(out, "aspect"), "aspect = on # default") << out;
  // printConfig itself passes --game-dir, which is why this option has the command line as its
  // origin.
  EXPECT_NE(lineOf(out, "game-dir").find("the command line"), std::string::npos) << out;
  EXPECT_EQ(out.find("\nhelp ="), std::string::npos);
}

TEST(ConfigSources, TheGameDirectorysFileBeatsTheUsersOwn) {
  const Printed run = printConfig({"sb-dma = 3\n", "sb-dma = 0\n", "", {}});
  ASSERT_EQ(run.exitStatus, 0) << run.text;
  EXPECT_EQ(lineOf(run.text, "sb-dma"), "sb-dma = 0 # /blimz.conf:1");
}

TEST(ConfigSources, AFlagSetOnInAFileIsUndoneOffOnTheCommandLine) {
  // A flag takes a value after an equals sign, which is how the command line can switch off what a
  // file switched on. headless, which it doesn't mention, stays on.
  const Printed run = printConfig({"headless = on\nverbose = on\n", "", "", {"--verbose=off"}});
  ASSERT_EQ(run.exitStatus, 0) << run.text;
  const std::string& out = run.text;
  EXPECT_EQ(lineOf(out, "verbose"), "verbose = off # the command line");
  EXPECT_NE(lineOf(out, "headless").find("headless = on # "), std::string::npos);
}

// The cases cover an unknown name, a bad value, a bad flag and two options that a file may not
// set. Each error names the file and line, even when the line itself is well formed.
TEST(ConfigSources, ABadLineStopsTheRunWithStatusTwoAndItsPlace) {
  struct Case {
    Sources sources;
    const char* error;
  };
  for (const Case& c : {
           Case{{"scale = 2\nwindowed = yes\n", "", "", {}},
                "/blimz/blimz.conf:2: unknown host option windowed"},
           Case{{"", "\nscale = big\n", "", {}}, "blimz.conf:2: unusable value for scale: 'big'"},
           Case{{"", "", "fullscreen = maybe\n", {}},
                "extra.conf:1: fullscreen is on or off, not 'maybe'"},
           Case{{"", "", "config = other.conf\n", {}},
                "extra.conf:1: config belongs on the command line"},
           Case{{"", "game-dir = /tmp\n", "", {}}, "blimz.conf:1: game-dir cannot be set"},
       }) {
    const Printed run = printConfig(c.sources);
    EXPECT_EQ(run.exitStatus, 2) << c.error;
    EXPECT_NE(run.text.find(c.error), std::string::npos) << run.text;
  }
}

// A file asked for by name has to exist, unlike the user's and the game folder's files, which the
// other tests leave out without an error.
TEST(ConfigSources, AMissingConfigFileNamedOnTheCommandLineIsAnError) {
  TempDir game;
  const BlimzRun run =
      runBlimz(game.path(), {"--print-config", "--config", (game.path() / "none.conf").string()});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("none.conf does not exist"), std::string::npos) << run.stderrText;
}

TEST(ConfigSources, TheOptionsOfAFileTakeEffectInTheRun) {
  TempDir home, game;
  testing_support::makeBrokenGame(game);
  // XDG_CONFIG_HOME stands in for the .config folder itself, so the path below it starts with
  // blimz.
  home.write("blimz/blimz.conf", "sb = off\ntime-of-day = 23:59:50\n");
  const BlimzRun run =
      runBlimz(game.path(), {}, "100 end\n", {{"XDG_CONFIG_HOME", home.path().string()}});
  EXPECT_EQ(run.dump["soundBlasterConfig"]["basePort"], 0) << run.stderrText;
}

}  // namespace

namespace {

// What may stand where a configuration file is read: each is refused at once, before a line
// is read, with the file and the reason on one line.
TEST(ConfigSources, AFileThatIsNoRegularFileOrOver1MiBIsRefusedAtOnce) {
  TempDir home, game;
  const auto fifo = home.path() / "fifo.conf";
  // Nobody writes to this FIFO, so a plain open for reading would wait forever. The run has to
  // find out what it is beforehand.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto sparse = home.write("sparse.conf", "");
  // Makes the file 3 GiB long without writing the data. The 64-bit type is needed because 3 << 30
  // is too large for an int.
  ASSERT_EQ(::truncate(sparse.c_str(), int64_t{3} << 30), 0);
  // One byte over the bound, while the next file is exactly 1 MiB and must still be read. Both are
  // one long comment, so the size alone decides.
  const auto overBound = home.write("over.conf", std::string((1 << 20) + 1, '#'));
  const auto atBound = home.write("at.conf", std::string(1 << 20, '#'));
  struct Case {
    std::string file;
    const char* reason;  // empty: read
  };
  const Case cases[] = {
      {fifo.string(), "is a FIFO, not a regular file"},
      {sparse.string(), "is over 1 MiB (3221225472 bytes)"},
      {overBound.string(), "is over 1 MiB (1048577 bytes)"},
      {"/dev/zero", "is a device, not a regular file"},
      {home.path().string(), "is a folder, not a regular file"},
      {atBound.string(), ""},
      {"/dev/null", ""},  // the usual "no settings"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const BlimzRun run = runBlimz(game.path(), {"--print-config", "--config", c.file});
    if (!*c.reason) {
      EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
      continue;
    }
    EXPECT_EQ(run.exitStatus, 2);
    // The whole output is compared, so a second message or an error about a line would fail the
    // test.
    EXPECT_EQ(run.stderrText, "blimz: configuration file " + c.file + " " + c.reason + "\n");
  }
}

TEST(ConfigSources, TheGameDirectorysFileAsAFifoOrALinkLoopIsRefused) {
  TempDir game;
  const auto file = game.path() / "blimz.conf";
  for (const bool loop : {false, true}) {
    // The second round has to clear away the FIFO of the first. remove acts on the name itself and
    // does not follow a link.
    std::filesystem::remove(file);
    if (loop)
      std::filesystem::create_symlink("blimz.conf", file);
    else
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    const BlimzRun run = runBlimz(game.path(), {"--print-config"});
    EXPECT_EQ(run.exitStatus, 2) << loop;
    EXPECT_NE(run.stderrText.find(file.string()), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find(loop ? "symbolic links" : "FIFO"), std::string::npos)
        << run.stderrText;
  }
}

// A bad line's echo reaches the terminal as text: no title set, no screen cleared, no line
// broken by its CR, a long one cut short.
TEST(ConfigSources, ABadLineIsEchoedWithItsControlBytesEscaped) {
  struct Case {
    std::string line, shown;
  };
  // The first line has no equals sign and is reported without being echoed. In the others the name
  // or the value is quoted, with ESC and CR written as visible escapes and 5000 digits cut to
  // kShownTextBytes plus three dots.
  const Case cases[] = {
      {"\x1b]0;TITLE\x07\x1b[2J", "expected name = value"},
      {"sc\rale = 2", "'sc\\rale' is not an option name"},
      {"scale = \x1b[2J\r2", "unusable value for scale: '\\x1b[2J\\r2'"},
      {"scale = " + std::string(5000, '9'),
       "unusable value for scale: '" + std::string(kShownTextBytes, '9') + "...'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    TempDir game;
    game.write("blimz.conf", c.line + "\n");
    const BlimzRun run = runBlimz(game.path(), {"--print-config"});
    EXPECT_EQ(run.exitStatus, 2);
    const std::string expected =
        "blimz: " + (game.path() / "blimz.conf").string() + ":1: " + c.shown + "\n";
    // An exact comparison, since a search for the expected text would miss raw control bytes
    // printed next to it.
    EXPECT_EQ(run.stderrText, expected);
  }
}

}  // namespace
