// The start-up order over the demo set: start-up screen, then the main menu, whose choice
// ends the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/run_blimz.h"
#include "tools/tool_run.h"

using namespace testing_support;

namespace {

size_t lineOf(const std::string& text, const std::string& part) {
  const size_t at = text.find(part);
  return at == std::string::npos ? std::string::npos
                                 : static_cast<size_t>(std::count(
                                       text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

TEST(RunOrder, StartupScreenThenTheMainMenuWhoseQuitEndsTheRun) {
  TempDir dir;
  const auto game = dir.path() / "demo";
  makeDemoSet(game);
  std::ofstream(game / "verify.tmp") << "skip";
  // Esc selects "QUIT..." and Space, once the label stands still, chooses it.
  const BlimzRun run = runBlimz(game, {"--verbose", "--max-seconds", "20"},
                                "5000 tap Esc\n9000 tap Space\n", {{"BLASTER", ""}});
  EXPECT_EQ(run.dump["ending"]["how"], "exit");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.dump["menuItems"][5], "QUIT...");
  const size_t userConfig = lineOf(run.stderrText, "openTextRead user.cfg");
  const size_t errorTexts = lineOf(run.stderrText, "openTextRead data\\errs.txt");
  const size_t title = lineOf(run.stderrText, "openTextRead graphics\\blimztit.bin");
  ASSERT_NE(title, std::string::npos) << run.stderrText;
  EXPECT_LT(userConfig, errorTexts);
  EXPECT_LT(errorTexts, title);
}

}  // namespace
