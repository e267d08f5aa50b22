// --record-script: a headless run's input written as a script replays to the same dumps.
#include <gtest/gtest.h>

#include "screens/front_end_game.h"
#include "support/run_blimz.h"

using namespace testing_support;

namespace {

TEST(RecordScript, AHeadlessRunReplaysToTheSameDumps) {
  // The run deletes the intro marker, so the replay gets a game directory of its own.
  TempDir game, replayGame, work;
  writeFrontEndGame(game, "AB Z\r\n");
  writeFrontEndGame(replayGame, "AB Z\r\n");
  const auto recorded = work.path() / "recorded.txt";
  const auto middle = (work.path() / "middle.json").string();
  // Both arrow clusters, a held modifier and a typed text in the name entry, a dump between.
  const std::string script =
      "1500 tap Keypad2\n3500 press LeftShift\n3600 tap Down\n3700 release LeftShift\n"
      "5500 tap Down 80\n7500 tap Space\n8500 type \"Ab!\"\n+300 tap \"#\"\n"
      "+400 dump " +
      middle + "\n+200 tap Enter\n+1500 end\n";
  const BlimzRun first =
      runBlimz(game.path(), {"--sb=off", "--record-script", recorded.string()}, script);
  ASSERT_EQ(first.dump["ending"]["how"], "script-end") << first.stderrText;
  const nlohmann::json firstMiddle = readDump(middle);
  EXPECT_EQ(firstMiddle["screen"]["mode"], "Graphics320x200");

  const std::string text = readFile(recorded);
  EXPECT_EQ(text.rfind("# Recorded by blimz.", 0), 0u) << text;
  // The first line names what the replay needs besides the script.
  EXPECT_NE(text.substr(0, text.find('\n')).find("--time-of-day 12:00:00 --sb=off"),
            std::string::npos)
      << text;
  // Keys take effect at the first platform call at or after their time, and are recorded then.
  for (const std::string& line :
       std::vector<std::string>{" press Keypad2\n", " release Keypad2\n", " press LeftShift\n",
                                " release Down\n", " press \"A\"\n", " press B\n", " press \"!\"\n",
                                " press \"#\"\n", " dump " + middle + "\n", " end\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

  std::filesystem::remove(middle);
  const BlimzRun replay = runBlimz(replayGame.path(), {"--sb=off"}, text);
  ASSERT_EQ(replay.exitStatus, 0) << replay.stderrText;
  EXPECT_TRUE(replay.dump == first.dump);
  EXPECT_TRUE(readDump(middle) == firstMiddle);
}

TEST(RecordScript, AnUnwritableRecordingIsRefusedBeforeTheRun) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  const BlimzRun run = runBlimz(
      game.path(), {"--record-script", (game.path() / "no" / "such.txt").string()}, "100 end\n");
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("cannot write"), std::string::npos) << run.stderrText;
}

}  // namespace
