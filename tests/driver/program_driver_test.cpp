// The intro marker, the error trap screen and the untrapped report, through headless runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/fm_files.h"
#include "support/run_blimz.h"
#include "support/startup_files.h"

using namespace testing_support;

namespace {

// The deciding length lies between two and three bytes: no file, an empty one and one of 2 bytes
// run the intro, while 3 and 40 bytes skip it.
struct MarkerCase {
  const char* name;
  int bytes;  // -1: no verify.tmp at all
  bool introRuns;
};
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class IntroMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(IntroMarker, IsDeletedAndDecidesTheIntro) {
  TempDir game;
  writeStartupFiles(game);
  // Clears any marker the start-up files may have brought, so that the -1 case runs without one;
  // removing a file that does not exist is no error here.
  std::filesystem::remove(game.path() / "verify.tmp");
  if (GetParam().bytes >= 0)
    game.write("verify.tmp", std::string(static_cast<size_t>(GetParam().bytes), 'x'));
  const BlimzRun run = runBlimz(game.path(), {"--max-seconds", "1", "--verbose"});
  EXPECT_FALSE(std::filesystem::exists(game.path() / "verify.tmp"));
  // Comparing the search result with the flag checks both directions, so a message in a run that
  // should skip the intro fails as well. The text is looked for in the output of a --verbose run.
  EXPECT_EQ(run.stderrText.find("intro due") != std::string::npos, GetParam().introRuns)
      << run.stderrText;
}

INSTANTIATE_TEST_SUITE_P(Lengths, IntroMarker,
                         ::testing::Values(MarkerCase{"absent", -1, true},
                                           MarkerCase{"empty", 0, true}, MarkerCase{"two", 2, true},
                                           MarkerCase{"three", 3, false},
                                           MarkerCase{"more", 40, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IntroMarker, WriteProtectedEndsThroughTheTrapWith75) {
  TempDir game;
  writeInstrumentBank(game);
  // POSIX lets the owner of a folder delete a read-only file in it, so mode 0444 alone would not
  // stop the deletion; error 75 needs the program itself to respect the write protection.
  const auto marker = game.write("VERIFY.TMP", "abcd");
  ::chmod(marker.c_str(), 0444);
  const BlimzRun run = runBlimz(game.path(), {"--max-seconds", "5"});
  // An error that ends on the trap screen still counts as a normal end of the process; status 2 is
  // for refused options and scripts.
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.dump["ending"]["how"], "trap");
  EXPECT_EQ(run.dump["ending"]["errorCode"], 75);
  EXPECT_EQ(screenRow(run.dump, 1).substr(0, 25), "Some Stupid Error : # 75 ");
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_EQ(screenAttribute(run.dump, 1, 1), 0x07);
  // Row first, then column, both counted from 1.
  EXPECT_EQ(run.dump["screen"]["cursor"], nlohmann::json::array({2, 1}));
}

TEST(HostOptions, UnknownOptionOrBadScriptIsRefusedWithStatus2) {
  TempDir game;
  EXPECT_EQ(runBlimz(game.path(), {"--no-such-option"}).exitStatus, 2);
  EXPECT_EQ(runBlimz(game.path(), {"--fm=maybe"}).exitStatus, 2);
  const BlimzRun badScript = runBlimz(game.path(), {}, "100 press NoSuchKey\n");
  EXPECT_EQ(badScript.exitStatus, 2);
  EXPECT_NE(badScript.stderrText.find("line 1"), std::string::npos);
  EXPECT_TRUE(badScript.dump.is_null());
}

TEST(HostOptions, ScriptEndStopsTheRunAtItsTime) {
  TempDir game;
  writeStartupFiles(game);
  const BlimzRun run = runBlimz(game.path(), {}, "# comment\n250 end\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.dump["ending"]["how"], "script-end");
  // Script times are milliseconds and the dump counts microseconds, so 250 becomes 250000, with
  // less than 10 ms allowed for stopping.
  EXPECT_GE(run.dump["machineTimeUs"].get<int64_t>(), 250000);
  EXPECT_LT(run.dump["machineTimeUs"].get<int64_t>(), 260000);
}

}  // namespace
