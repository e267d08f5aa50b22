// The main menu's set-up and the handling of each chosen entry, through headless runs.
#include <gtest/gtest.h>

#include <sstream>

#include "screens/front_end_game.h"
#include "support/port_trace.h"
#include "support/run_blimz.h"

using namespace testing_support;
using nlohmann::json;

namespace {

// Without a card the menu is up within a second; each Down waits for the label to rest.
std::string choose(int entry) {
  std::string script;
  int64_t ms = 1500;
  // Downs come 2000 ms apart so that the label's wipe and sweep end before the next key; ms leaves
  // the loop at the moment for the Space. choose(2) taps Down at 1500 and 3500 and Space at 5500;
  // choose(0) taps only Space, at 1500.
  for (int i = 0; i < entry; ++i, ms += 2000) script += std::to_string(ms) + " tap Down\n";
  return script + std::to_string(ms) + " tap Space\n";
}
// Must keep the same start and step as choose(), as the tests time their dumps and ends from it:
// entry 2 gives 5500.
int64_t chosenAtMs(int entry) { return 1500 + 2000 * entry; }

// The files the program opened, in order, as --verbose names them.
std::vector<std::string> openedFiles(const std::string& stderrText) {
  std::vector<std::string> files;
  std::istringstream lines(stderrText);
  std::string line;
  while (std::getline(lines, line)) {
    const auto at = line.find(": open");
    // at + 2 skips the colon and blank, so the find stops at the blank after the word that begins
    // with "open", and the rest of the line is the name. Without such a blank, npos + 1 wraps to 0
    // and the whole line is kept.
    if (at != std::string::npos) files.push_back(line.substr(line.find(' ', at + 2) + 1));
  }
  return files;
}

TEST(MenuSetUp, LoadsSongFontPalettePictureJingleThenTheScrollText) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  const BlimzRun run = runBlimz(game.path(), {"--verbose"}, "9000 end\n");
  ASSERT_EQ(run.dump["ending"]["how"], "script-end") << run.stderrText;
  const auto files = openedFiles(run.stderrText);
  const auto song = std::find(files.begin(), files.end(), "sound\\pinapple.ztk");
  ASSERT_NE(song, files.end()) << run.stderrText;
  const std::vector<std::string> expected = {"sound\\pinapple.ztk",    "graphics\\buy.bin",
                                             "graphics\\blimztit.pal", "graphics\\blimztit.bin",
                                             "sound\\blimztob.snd",    "data\\scroll.txt"};
  // Compares from the song to the end of the list: files opened before it don't matter, but one
  // more after scroll.txt fails the test.
  EXPECT_EQ(std::vector<std::string>(song, files.end()), expected);
  // The marker line drawn at set-up stays on the title screen.
  const auto screen = videoMemory(run.dump);
  for (int y = 0; y <= 16; ++y) EXPECT_EQ(screen[static_cast<size_t>(y * 320)], 2) << y;
  // Row 17 pins the lower end of the line, which is 17 pixels tall.
  EXPECT_EQ(screen[17 * 320], 0);
}

TEST(MenuChoice, RecordingOptionsShowsItsPictureForTwoSecondsWithTheMusicStill) {
  TempDir game, work;
  writeFrontEndGame(game, "AB Z\r\n");
  const auto trace = work.path() / "trace.txt";
  const auto during = (work.path() / "during.json").string();
  const auto after = (work.path() / "after.json").string();
  const int64_t chosen = chosenAtMs(2);
  // With the choice at 5500, the dumps fall at 6500, midway through the two seconds of the
  // picture, and at 8500, about a second after the menu is back.
  const std::string script = choose(2) + std::to_string(chosen + 1000) + " dump " + during + "\n" +
                             std::to_string(chosen + 3000) + " dump " + after + "\n" +
                             std::to_string(chosen + 3100) + " end\n";
  const BlimzRun run = runBlimz(game.path(), {"--sb=off", "--trace-ports", trace.string()}, script);
  ASSERT_EQ(run.dump["ending"]["how"], "script-end") << run.stderrText;
  const json shown = readDump(during);
  const auto picture = videoMemory(shown);
  EXPECT_EQ(picture[100 * 320 + 160], kRecordingPictureColour);
  EXPECT_EQ(picture[0], kRecordingPictureColour);           // the marker line is gone
  EXPECT_EQ(shown["palette"][1], json::array({0, 0, 42}));  // the default palette
  // Back in a fresh menu: first entry, scroller from the start, title picture.
  const json menu = readDump(after);
  EXPECT_EQ(menu["mainMenu"]["selectedItem"], 0);
  EXPECT_LT(menu["mainMenu"]["scrollIndex"].get<int>(), 30);
  // Column 2 lies in columns 0..4, which the label's wipe leaves alone, so the title picture shows
  // there whatever the label is doing.
  EXPECT_EQ(videoMemory(menu)[50 * 320 + 2], kTitleLabelColour);
  // No row of music is played while the picture stands: no FM write for those two seconds
  // but some before and after.
  std::vector<int64_t> fmWrites;
  // 0x389 is the data port of the FM chip, so each write to it sets a register.
  for (const PortAccess& a : portAccesses(readFile(trace)))
    if (a.write && a.port == 0x389) fmWrites.push_back(a.us);
  const auto within = [&](int64_t fromMs, int64_t toMs) {
    return std::count_if(fmWrites.begin(), fmWrites.end(),
                         [&](int64_t us) { return us >= fromMs * 1000 && us < toMs * 1000; });
  };
  EXPECT_GT(within(chosen - 1000, chosen), 0);
  // From 5700 to 7400: the margins leave out the set-up of the picture and the return to the menu.
  // The counts on either side prove that music was playing at all.
  EXPECT_EQ(within(chosen + 200, chosen + 1900), 0);
  EXPECT_GT(within(chosen + 2500, chosen + 3000), 0);
}

TEST(MenuChoice, GameOptionsRunsTheOptionsScreen) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  const BlimzRun run = runBlimz(game.path(), {"--sb=off", "--verbose"},
                                choose(1) + std::to_string(chosenAtMs(1) + 1000) + " end\n");
  ASSERT_EQ(run.dump["ending"]["how"], "script-end") << run.stderrText;
  const auto files = openedFiles(run.stderrText);
  const auto scroll = std::find(files.begin(), files.end(), "data\\scroll.txt");
  // Has to stop the test here, since scroll + 1 below would step past the end of the list.
  ASSERT_NE(scroll, files.end());
  const std::vector<std::string> options = {"sound\\opt-x.ztk", "graphics\\menu.bin"};
  EXPECT_EQ(std::vector<std::string>(scroll + 1, files.end()), options);
  EXPECT_EQ(run.dump["mainMenu"]["selectedItem"], 1);
}

TEST(MenuChoice, HelpEndsWithTheMenuPictureShownAndUserCfgUntouched) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  const std::string before = readFile(game.path() / "user.cfg");
  // The script has no end line, so the run must finish by itself, with "exit" and not
  // "script-end".
  const BlimzRun run = runBlimz(game.path(), {"--sb=off"}, choose(4));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.dump["ending"]["how"], "exit") << run.stderrText;
  EXPECT_EQ(run.dump["mainMenu"]["selectedItem"], 4);
  EXPECT_EQ(videoMemory(run.dump)[50 * 320 + 2], kTitleLabelColour);
  EXPECT_EQ(readFile(game.path() / "user.cfg"), before);
}

TEST(MenuChoice, QuitSaysFarewellAndEndsWithUserCfgUntouched) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  const std::string before = readFile(game.path() / "user.cfg");
  // Esc jumps straight to the last entry, and two seconds later the label is at rest and the Space
  // counts.
  const BlimzRun run = runBlimz(game.path(), {"--sb=off"}, "1500 tap Esc\n3500 tap Space\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.dump["ending"]["how"], "exit") << run.stderrText;
  EXPECT_EQ(screenRow(run.dump, 1).substr(0, 18), "Until next time...");
  EXPECT_EQ(readFile(game.path() / "user.cfg"), before);
}

TEST(MenuChoice, PlayGameWritesUserCfgBeforeLookingForTheGame) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  const BlimzRun run = runBlimz(game.path(), {"--sb=off"}, "1500 tap Space\n");
  // No MAINGAME.EXE in the fixture: the launch fails with 53 once user.cfg is written.
  EXPECT_EQ(run.dump["ending"]["how"], "trap") << run.stderrText;
  // The default of -1 turns a missing errorCode into a plain mismatch.
  EXPECT_EQ(run.dump["ending"].value("errorCode", -1), 53);
  // Eleven characters are the first line with its line break; the rest of the file is not
  // compared.
  EXPECT_EQ(readFile(game.path() / "user.cfg").substr(0, 11), "Player!!!\r\n");
}

}  // namespace
