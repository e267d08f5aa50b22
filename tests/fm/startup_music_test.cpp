// The start-up's FM steps in headless runs: the chip test and reset, music switched on, the
// instrument bank loaded or its failure reaching the trap.
#include <gtest/gtest.h>

#include <fstream>

#include "support/fm_files.h"
#include "support/fm_trace.h"
#include "support/run_blimz.h"

using namespace testing_support;

namespace {

// The tests run the whole game headless and judge it from outside, by its state dump, its screen
// text and its port trace. The first two trace the FM ports without and with a chip:
// traceWithoutTimes drops the time from each line and registerWrites turns the rest into register
// and value pairs, which are compared in order. The StartupBank cases give the run a missing or
// short instrument bank and expect it to end in the trap with the matching error code.
std::vector<std::string> traceWithoutTimes(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(' ') + 1));
  return lines;
}

TEST(StartupMusic, AbsentChipStillLeavesMusicOnAndWritesOnlyTheTimerTest) {
  TempDir game;
  writeInstrumentBank(game);
  game.write("verify.tmp", "xxx");  // no intro and its song
  const auto trace = game.path() / "ports.txt";
  const BlimzRun run =
      runBlimz(game.path(), {"--fm=off", "--max-seconds", "1", "--trace-ports", trace.string()});
  // Without a user.cfg the start-up screen stops before its own FM tests.
  EXPECT_EQ(run.dump["ending"]["errorCode"], 53);
  EXPECT_EQ(run.dump["musicEnabled"], 1);
  EXPECT_EQ(run.dump["sequencer"], (nlohmann::json{{"orderPosition", 0},
                                                   {"currentPattern", 0},
                                                   {"currentRow", 0},
                                                   {"channelInstrument", std::vector<int>(9, 0)}}));
  // Six writes and nothing after them: with no chip found, the reset that the next test sees must
  // not happen.
  const std::vector<RegisterWrite> timerTest{{0x04, 0x60}, {0x04, 0x80}, {0x02, 0xFF},
                                             {0x04, 0x21}, {0x04, 0x60}, {0x04, 0x80}};
  EXPECT_EQ(registerWrites(traceWithoutTimes(trace)), timerTest);
}

TEST(StartupMusic, PresentChipIsTestedThenZeroedUpToF4) {
  TempDir game;
  writeInstrumentBank(game);
  game.write("verify.tmp", "xxx");  // no intro and its song
  const auto trace = game.path() / "ports.txt";
  const BlimzRun run =
      runBlimz(game.path(), {"--max-seconds", "1", "--trace-ports", trace.string()});
  EXPECT_EQ(run.dump["musicEnabled"], 1);
  const auto writes = registerWrites(traceWithoutTimes(trace));
  // Six writes of the timer test plus one for each register from 0x00 to 0xF4, which is 245. The
  // assertion stops the test before the indexing below could run past the end.
  ASSERT_GE(writes.size(), 6u + 245u);
  EXPECT_EQ(writes[3], RegisterWrite(0x04, 0x21));
  // Register r is write 6 + r, so 0xF4 (244) is write 250, the last one.
  for (int reg = 0; reg <= 0xF4; ++reg) EXPECT_EQ(writes[6 + reg], RegisterWrite(reg, 0));
  EXPECT_EQ(writes.size(), 6u + 245u);
}

struct BankFailure {
  const char* name;
  bool folder;
  int bankBytes;  // -1: no file
  int errorCode;
};

void PrintTo(const BankFailure& c, std::ostream* os) { *os << c.name; }

// The cases differ in how far the start-up gets: no folder gives 76, while a missing file and a
// bank that ends too early both give 5.
class StartupBank : public ::testing::TestWithParam<BankFailure> {};

TEST_P(StartupBank, FailureEndsThroughTheTrap) {
  TempDir game;
  testing_support::makeBrokenGame(game);
  // The readme is there just to make the sound folder exist.
  if (GetParam().folder) game.write("sound/readme.txt", "");
  if (GetParam().bankBytes >= 0)
    game.write("sound/instrmnt.dat",
               instrumentBankBytes(GetParam().bankBytes, [](int, int) { return 1; }));
  const BlimzRun run = runBlimz(game.path(), {"--max-seconds", "5"});
  // The trap is an orderly end, so the process still reports status 0 and the error code has to
  // come from the dump.
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.dump["ending"]["how"], "trap");
  EXPECT_EQ(run.dump["ending"]["errorCode"], GetParam().errorCode);
  // The number is followed by a blank, and the comparison takes in one more cell, which must be
  // blank too, so the message can't run on into other text.
  const std::string message = "Some Stupid Error : # " + std::to_string(GetParam().errorCode) + " ";
  EXPECT_EQ(screenRow(run.dump, 1).substr(0, message.size() + 1), message + " ");
  // The marker step comes after the bank: it never ran.
  EXPECT_FALSE(std::filesystem::exists(game.path() / "verify.tmp"));
  // Both spellings are checked because file names may be case-sensitive on the host.
  EXPECT_FALSE(std::filesystem::exists(game.path() / "VERIFY.TMP"));
}

INSTANTIATE_TEST_SUITE_P(Files, StartupBank,
                         ::testing::Values(BankFailure{"noFolder", false, -1, 76},
                                           BankFailure{"noFile", true, -1, 5},
                                           BankFailure{"short", true, 5772, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
