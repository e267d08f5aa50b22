// Syncs only where they keep data: a whole tour of the demo set, its fsync calls logged by a
// preloaded library, syncs nothing until the launch, and then only user.cfg's replacement;
// finished captures are synced, files only read never.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "support/run_blimz.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

using namespace testing_support;

namespace {

// The intro until a key, the start-up screen, the name entry, then the end or PLAY GAME.
const char* const kNoLaunch =
    "1500 tap Space\n2500 tap Space\n3500 tap Down\n5500 tap Down\n7500 tap Down\n"
    "9500 tap Space\n10500 type ACE\n11500 tap Enter\n13000 end\n";
const char* const kLaunch =
    "1500 tap Space\n2500 tap Space\n3500 tap Down\n5500 tap Down\n7500 tap Down\n"
    "9500 tap Space\n10500 type ACE\n11500 tap Enter\n13500 tap Space\n16000 end\n";

struct Synced {
  BlimzRun run;
  std::vector<std::string> paths;  // one for each fsync or fdatasync, in order
};

Synced runLogged(const std::filesystem::path& game, const std::vector<std::string>& args,
                 const std::string& script, const TempDir& work) {
  const auto log = work.path() / "syncs.txt";
  std::filesystem::remove(log);
  std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  asan += std::string(asan.empty() ? "" : ":") + "verify_asan_link_order=0";
  Synced synced;
  synced.run = runBlimz(game, args, script,
                        {{"LD_PRELOAD", BLIMZ_FSYNC_LOG_LIBRARY},
                         {"BLIMZ_FSYNC_LOG", log.string()},
                         {"ASAN_OPTIONS", asan}});
  std::istringstream lines(readFile(log));
  for (std::string line; std::getline(lines, line);) synced.paths.push_back(line);
  return synced;
}

class Syncs : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(runTool({"mkdemo", demo().string()}).exitStatus, 0); }
  std::filesystem::path demo() const { return work.path() / "demo"; }
  TempDir work;
};

TEST_F(Syncs, ATourWithoutALaunchSyncsNothing) {
  const Synced s = runLogged(demo(), {}, kNoLaunch, work);
  ASSERT_EQ(s.run.dump["ending"]["how"], "script-end") << s.run.stderrText;
  EXPECT_TRUE(s.paths.empty()) << s.paths.front();
}

TEST_F(Syncs, ALaunchSyncsOnlyUserCfgsReplacementAndItsFolder) {
  const Synced s = runLogged(demo(), {}, kLaunch, work);
  ASSERT_EQ(s.run.dump["ending"]["how"], "launch") << s.run.stderrText;
  // The replacement while it is still beside user.cfg, then the folder that renamed it.
  ASSERT_EQ(s.paths.size(), 2u);
  EXPECT_EQ(std::filesystem::path(s.paths[0]).parent_path(), demo());
  EXPECT_EQ(std::filesystem::path(s.paths[0]).filename().string().rfind(".user.cfg.", 0), 0u)
      << s.paths[0];
  EXPECT_EQ(s.paths[1], demo().string());
}

TEST_F(Syncs, FinishedCapturesAreSyncedAndTheDumpAndTraceAreNot) {
  const auto wav = work.path() / "sound.wav", dro = work.path() / "fm.dro";
  const Synced s = runLogged(demo(),
                             {"--capture-audio", wav.string(), "--capture-opl", dro.string(),
                              "--trace-ports", (work.path() / "ports.txt").string()},
                             "3000 end\n", work);
  ASSERT_EQ(s.run.exitStatus, 0) << s.run.stderrText;
  std::vector<std::string> sorted = s.paths;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{dro.string(), wav.string()}));
}

}  // namespace
