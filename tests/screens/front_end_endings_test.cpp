// The endings through headless runs of the whole front end: "PLAY GAME" writing user.cfg and
// starting a stand-in game in place, the options screen on the way, "HELP!!!" and "QUIT...".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <sstream>

#include "screens/front_end_game.h"
#include "support/image_files.h"
#include "support/run_blimz.h"
#include "support/user_config_files.h"

using namespace testing_support;

namespace {

// A stand-in game: records where it runs, what it was given and the user.cfg it found.
const char* const kStandInGame =
    "#!/bin/sh\n"
    "printf '%s|' \"$(pwd)\" \"$BLASTER\" \"$#\" \"$@\" > started.txt\n"
    "exit 7\n";

// Splits at each \n and drops one \r before it, so CRLF files compare as plain text. Blank lines
// in the middle count as entries, but the newline that ends the last line adds none; the checks
// for 24 lines rest on this.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// The options screen captures its drawing material from this picture: a filled slider column at
// (239, 31), an empty one at (239, 41) and the cursor block from (293, 25).
std::string optionsPicture() {
  Sheet sheet;
  sheet.fillRect(239, 31, 1, 5, 9);
  sheet.fillRect(239, 41, 1, 5, 3);
  sheet.fillRect(293, 25, 27, 14, 14);
  return sheet.imageFile();
}

class FrontEndEndings : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFrontEndGame(game, "AB Z\r\n");
    // Must follow writeFrontEndGame, which puts a blank sheet under the same name.
    game.write("graphics/menu.bin", optionsPicture());
  }
  // The mode is set after the file exists; the default 0755 lets the script be executed directly,
  // while 0644 gives a game that is present but cannot be run.
  void writeGame(const std::string& name, const std::string& text, mode_t mode = 0755) {
    const auto file = game.write(name, text);
    ::chmod(file.c_str(), mode);
  }
  // Each start deletes the marker that skips the intro.
  BlimzRun runGame(const std::vector<std::string>& args, const std::string& script,
                   const std::map<std::string, std::string>& env = {}) {
    game.write("verify.tmp", "abc");
    return runBlimz(game.path(), args, script, env);
  }
  std::vector<std::string> userConfigLines() { return lines(readFile(game.path() / "user.cfg")); }

  TempDir game;
};

// Space held from 3 s to 6 s chooses the entry under the label once it is at rest.
const char* const kPlayGame = "3000 press Space\n6000 release Space\n";

TEST_F(FrontEndEndings, PlayGameWritesUserCfgAndStartsTheGameInPlace) {
  struct Case {
    const char* name;
    std::string playerName;
    int16_t option1;
    // Expected first and fifteenth lines of the saved file: the player name, with "Player!!!" in
    // place of an empty one, and the start cash, which is 5000000 when option1 is 0.
    std::string line1, line15;
  };
  const Case cases[] = {
      {"empty name, option1 0", "", 0, "Player!!!", " 5000000 "},
      {"named, option1 3", "ANN", 3, "ANN", " 0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.write("user.cfg", freshUserConfig(c.playerName, {c.option1}));
    writeGame("MAINGAME.EXE", kStandInGame);
    // Without this the second case could pass on the record left by the first.
    std::filesystem::remove(game.path() / "started.txt");
    const BlimzRun run = runGame({"--sb=off"}, kPlayGame);
    EXPECT_EQ(run.exitStatus, 7) << run.stderrText;
    EXPECT_EQ(run.dump["ending"]["how"], "launch");
    EXPECT_EQ(run.dump["ending"]["launched"], "MAINGAME.EXE");
    const auto cfg = userConfigLines();
    // An ASSERT, because the lines below index into the vector and a short file would be read past
    // its end.
    ASSERT_EQ(cfg.size(), 24u);
    EXPECT_EQ(cfg[0], c.line1);
    EXPECT_EQ(cfg[14], c.line15);
    // The script ends each field with a bar: the directory, an empty BLASTER, then 0 arguments.
    // With no arguments "$@" expands to nothing, so no fourth field follows.
    EXPECT_EQ(readFile(game.path() / "started.txt"),
              std::filesystem::absolute(game.path()).string() + "||0|");
  }
}

TEST_F(FrontEndEndings, OptionsChangedOnTheWayAreSavedAtLaunch) {
  game.write("user.cfg", freshUserConfig());
  // Written in lower case here, unlike the upper-case name in the other tests; the launch is
  // expected to find it all the same.
  writeGame("maingame.exe", kStandInGame);
  // Down to "GAME OPTIONS" and in; Right on row 0 (option1 0 -> 1); Esc; then "PLAY GAME".
  const BlimzRun run = runGame({"--sb=off"},
                               "1500 tap Down\n3000 press Space\n4000 release Space\n"
                               "6000 tap Right 100\n7000 tap Esc 20\n"
                               "10000 press Space\n13000 release Space\n");
  EXPECT_EQ(run.exitStatus, 7) << run.stderrText;
  EXPECT_EQ(run.dump["ending"]["how"], "launch");
  const auto cfg = userConfigLines();
  ASSERT_EQ(cfg.size(), 24u);
  EXPECT_EQ(cfg[0], "Player!!!");
  EXPECT_EQ(cfg[1], " 1 ");
  // option1 is 1 when the options screen is left, so no free start cash.
  EXPECT_EQ(cfg[14], " 0 ");
}

TEST_F(FrontEndEndings, OptionsScreenShowsTheSavedValuesOnTheirScalesAndTurnsThemBack) {
  game.write("user.cfg", freshUserConfig("", {3, 1, 0, 7, 0, 1, 0, 100, 33, 0, 1, 2, 1}));
  const BlimzRun run = runGame({"--sb=off"},
                               "1500 tap Down\n3000 press Space\n3400 release Space\n"
                               "5000 dump " +
                                   (game.path() / "entered.json").string() +
                                   "\n"
                                   "5100 tap Down 30\n"
                                   "6000 dump " +
                                   (game.path() / "moved.json").string() +
                                   "\n"
                                   "6500 tap Esc 20\n9000 end\n");
  EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
  const auto entered = readDump((game.path() / "entered.json").string());
  // One position per option, in order, on a track of 0 to 50 for these values: option1 3 * 10 =
  // 30, option4 7 * 5 = 35, option8 100 / 16 = 6 rounded down, option9 33 unscaled, option12 2 *
  // 25 = 50. A plain on/off option shows 0 or 50.
  EXPECT_EQ(entered["gameOptions"]["sliderPositions"],
            nlohmann::json::array({30, 50, 0, 35, 0, 50, 0, 6, 33, 0, 50, 50, 50}));
  EXPECT_EQ(entered["gameOptions"]["cursorY"], 24);
  EXPECT_EQ(entered["palette"][0], nlohmann::json::array({0, 0, 12}));
  const auto moved = readDump((game.path() / "moved.json").string());
  // Rows lie 10 pixels apart, so row 1 is at 24 + 10. The cursor moves one pixel a frame, about
  // 143 ms for a row, and the dump comes 900 ms after the tap, when the step count is back at 0.
  EXPECT_EQ(moved["gameOptions"]["cursorY"], 34);
  EXPECT_EQ(moved["gameOptions"]["cursorStep"], 0);
  // Values change only on leaving; option8 comes back as 96.
  EXPECT_EQ(moved["playerSettings"]["option8"], 100);
  const auto& settings = run.dump["playerSettings"];
  EXPECT_EQ(settings["option1"], 3);
  EXPECT_EQ(settings["option4"], 7);
  // The position is what gets turned back, so the remainder is lost: 100 became column 6, and 6 *
  // 16 = 96.
  EXPECT_EQ(settings["option8"], 96);
  EXPECT_EQ(settings["option9"], 33);
  EXPECT_EQ(settings["option12"], 2);
  // option1 is 3 on leaving, and only 0 there grants the start cash.
  EXPECT_EQ(settings["startCash"], 0);
}

TEST_F(FrontEndEndings, DosGameGoesThroughTheGameCommandWithNoShell) {
  game.write("user.cfg", freshUserConfig());
  // The leading MZ marks a DOS executable, which has to go through the command given with
  // --game-command.
  game.write("MAINGAME.EXE", "MZ a DOS program");
  writeGame("tools/emu", kStandInGame);
  const std::string emu = (game.path() / "tools/emu").string();
  const BlimzRun run =
      runGame({"--sb=off", "--game-command", emu + " -c 'mount c {dir};$(id)' {exe}"}, kPlayGame);
  EXPECT_EQ(run.exitStatus, 7) << run.stderrText;
  const std::string dir = std::filesystem::absolute(game.path()).string();
  // Three arguments arrive: -c, the quoted part as a single argument without its quotes, and the
  // full path of the game. {dir} is replaced inside the quoted part too, while $(id) stays literal
  // text.
  EXPECT_EQ(readFile(game.path() / "started.txt"),
            dir + "||3|-c|mount c " + dir + ";$(id)|" + dir + "/MAINGAME.EXE|");
}

TEST_F(FrontEndEndings, GameThatCannotBeStartedEndsThroughTheTrapAfterUserCfgIsWritten) {
  struct Case {
    const char* name;
    std::string file, text;
    mode_t mode;
    int code;
  };
  const Case cases[] = {
      {"missing", "", "", 0, 53},
      {"not executable", "MAINGAME.EXE", "#!/bin/sh\nexit 0\n", 0644, 75},
      {"DOS program without a command or an emulator", "MAINGAME.EXE", "MZ a DOS program", 0644,
       75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file of the previous case, so that each case starts with only the game it
    // describes, or none.
    std::filesystem::remove(game.path() / "MAINGAME.EXE");
    game.write("user.cfg", freshUserConfig());
    if (!c.file.empty()) writeGame(c.file, c.text, c.mode);
    // PATH names a directory that does not exist, so an emulator installed on the test machine
    // cannot be found and change the outcome.
    const BlimzRun run = runGame({"--sb=off", "--verbose"}, kPlayGame,
                                 {{"PATH", (game.path() / "no-such-dir").string()}});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.dump["ending"]["how"], "trap");
    EXPECT_EQ(run.dump["ending"]["errorCode"], c.code);
    EXPECT_EQ(userConfigLines().at(0), "Player!!!");
    // Only the DOS program case expects the message to point to the option that would supply a
    // command.
    if (c.text.rfind("MZ", 0) == 0) {
      EXPECT_NE(run.stderrText.find("--game-command"), std::string::npos) << run.stderrText;
    }
  }
}

TEST_F(FrontEndEndings, HelpEndsAtOnceWithTheMenuStillShownAndUserCfgUntouched) {
  const std::string before = readFile(game.path() / "user.cfg");
  // Esc jumps to "QUIT...", Up goes to "HELP!!!", Space held until 8 s chooses it.
  const BlimzRun run =
      runGame({"--sb=off"}, "1500 tap Esc\n3000 tap Up\n5000 press Space\n8000 release Space\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.dump["ending"]["how"], "exit");
  EXPECT_EQ(run.dump["screen"]["mode"], "Graphics320x200");
  // The run may not end before Space is released at 8 s, and must end within 100 ms of it.
  EXPECT_GE(run.dump["machineTimeUs"].get<int64_t>(), 8000000);
  EXPECT_LT(run.dump["machineTimeUs"].get<int64_t>(), 8100000);
  EXPECT_EQ(readFile(game.path() / "user.cfg"), before);
}

TEST_F(FrontEndEndings, QuitSaysGoodbyeThenWaitsForTheHeldKey) {
  const std::string before = readFile(game.path() / "user.cfg");
  const BlimzRun run =
      runGame({"--sb=off"}, "1500 tap Esc\n4000 press Space\n9000 release Space\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.dump["ending"]["how"], "exit");
  EXPECT_EQ(run.dump["screen"]["mode"], "Text80x25");
  // The message has 18 characters; 62 blanks fill the row to 80 columns, so leftovers from an
  // earlier screen would fail the comparison.
  EXPECT_EQ(screenRow(run.dump, 1), "Until next time..." + std::string(62, ' '));
  EXPECT_EQ(run.dump["screen"]["cursor"], nlohmann::json::array({3, 1}));
  // Space goes down at 4 s but is released at 9 s, so an ending before 9 s would mean that the
  // held key was not waited for.
  EXPECT_GE(run.dump["machineTimeUs"].get<int64_t>(), 9000000);
  EXPECT_LT(run.dump["machineTimeUs"].get<int64_t>(), 9100000);
  EXPECT_EQ(readFile(game.path() / "user.cfg"), before);
}

}  // namespace
