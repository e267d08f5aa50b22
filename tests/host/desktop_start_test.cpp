// Where the game is found when blimz starts as from the desktop: a folder without a game plays
// the player's copy of the demo set installed with the program; a named folder that holds no
// game is refused with status 2, while a game with a broken file shows the program's failure.
#include <gtest/gtest.h>

#include "support/run_blimz.h"
#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::runBlimz;
using testing_support::runBlimzIn;
using testing_support::TempDir;

// The intro and the start-up pause skipped by a key each; by 8 s the main menu runs.
const char* const kToTheMainMenu = "500 tap Space\n2500 tap Space\n8000 end\n";
const char* const kDemoMarker = "demo-set.txt";

// The dump shows the main menu of the game in `dir`: its title picture's palette.
void expectMainMenuOf(const nlohmann::json& dump, const fs::path& dir) {
  ASSERT_EQ(dump["screen"]["mode"], "Graphics320x200");
  const std::string palette = readFile(dir / "graphics/blimztit.pal");
  ASSERT_EQ(palette.size(), 768u);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(dump["palette"][i][c],
                static_cast<uint8_t>(palette[static_cast<size_t>(3 * i + c)]))
          << i;
  EXPECT_EQ(dump["menuItems"][0], "PLAY GAME");
}

TEST(DesktopStart, AFolderWithoutAGamePlaysACopyOfTheInstalledDemoSetToTheMainMenu) {
  TempDir home, here;
  const auto run = runBlimzIn(here.path(), {}, kToTheMainMenu,
                              {{"HOME", home.path().string()}, {"XDG_DATA_HOME", ""}});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const fs::path copy = home.path() / ".local/share/blimz/demo";
  EXPECT_NE(run.stderrText.find("playing the demo data set in " + copy.string()), std::string::npos)
      << run.stderrText;
  EXPECT_NE(run.stderrText.find("game-dir"), std::string::npos) << run.stderrText;
  EXPECT_TRUE(fs::is_regular_file(copy / kDemoMarker));
  expectMainMenuOf(run.dump, copy);
  // Nothing is written into the folder it was started in.
  EXPECT_TRUE(fs::is_empty(here.path()));
}

TEST(DesktopStart, TheCopyIsMadeOnceUnderXdgDataHomeAndKeepsThePlayersSettings) {
  TempDir data, here;
  const std::map<std::string, std::string> env{{"XDG_DATA_HOME", data.path().string()},
                                               {"HOME", ""}};
  const auto first = runBlimzIn(here.path(), {}, "100 end\n", env);
  ASSERT_EQ(first.exitStatus, 0) << first.stderrText;
  const fs::path copy = data.path() / "blimz/demo";
  ASSERT_TRUE(fs::is_regular_file(copy / kDemoMarker));
  // The player's settings, as PLAY GAME would have written them, survive the next start.
  std::string settings = readFile(copy / "user.cfg");
  settings.replace(0, settings.find('\r'), "ACE");
  data.write("blimz/demo/user.cfg", settings);
  const auto second = runBlimzIn(here.path(), {}, kToTheMainMenu, env);
  ASSERT_EQ(second.exitStatus, 0) << second.stderrText;
  EXPECT_EQ(readFile(copy / "user.cfg"), settings);
  EXPECT_EQ(second.dump["playerSettings"]["playerName"], "ACE");
}

TEST(DesktopStart, AFolderHoldingAGameIsPlayedItselfAndNoDemoIsCopied) {
  TempDir data, work;
  const fs::path game = work.path() / "game";
  testing_support::makeDemoSet(game);
  const auto run = runBlimzIn(game, {}, kToTheMainMenu, {{"XDG_DATA_HOME", data.path().string()}});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(run.stderrText.find("demo"), std::string::npos) << run.stderrText;
  EXPECT_TRUE(fs::is_empty(data.path()));
  expectMainMenuOf(run.dump, game);
}

TEST(DesktopStart, WithoutAPlaceForTheCopyItIsStatus2AndSaysWhy) {
  TempDir here;
  const auto run = runBlimzIn(here.path(), {}, "100 end\n", {{"XDG_DATA_HOME", ""}, {"HOME", ""}});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("HOME"), std::string::npos) << run.stderrText;
  EXPECT_TRUE(run.dump.is_null());
}

// A named folder that holds none of the game's files: status 2 naming the folder and the
// first missing file, and no DOS error screen (nothing ran, so nothing was dumped).
TEST(NotAGame, ANamedFolderWithoutTheGamesFilesIsStatus2NamingItAndTheFirstMissingFile) {
  struct Case {
    const char* how;
    bool configured;  // in the user's blimz.conf, else on the command line
  };
  for (const Case& c : {Case{"given", false}, Case{"configured", true}}) {
    TempDir config, empty;
    empty.write("notes/readme.txt", "not a game");
    std::vector<std::string> args;
    std::map<std::string, std::string> env{{"XDG_CONFIG_HOME", config.path().string()}};
    if (c.configured)
      config.write("blimz/blimz.conf", "game-dir = " + empty.path().string() + "\n");
    else
      args = {"--game-dir", empty.path().string()};
    TempDir here;
    const auto run = runBlimzIn(here.path(), args, "100 end\n", env);
    EXPECT_EQ(run.exitStatus, 2) << c.how;
    EXPECT_NE(run.stderrText.find(empty.path().string() + " holds no game"), std::string::npos)
        << c.how << ": " << run.stderrText;
    EXPECT_NE(run.stderrText.find("sound\\instrmnt.dat"), std::string::npos) << run.stderrText;
    EXPECT_TRUE(run.dump.is_null()) << c.how;
    EXPECT_FALSE(fs::exists(empty.path() / "verify.tmp")) << c.how;
  }
}

TEST(NotAGame, AGameWithOneFileMissingStillShowsTheProgramsErrorScreen) {
  TempDir work;
  const fs::path game = work.path() / "game";
  testing_support::makeDemoSet(game);
  fs::remove(game / "data/errs.txt");
  const auto run = runBlimz(game, {}, kToTheMainMenu);
  EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(run.dump["ending"]["how"], "trap");
  EXPECT_EQ(run.dump["ending"]["errorCode"], 53);
  EXPECT_NE(run.stdoutText.find("53"), std::string::npos) << run.stdoutText;
}

}  // namespace
