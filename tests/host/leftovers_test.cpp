// At start, the replacements of user.cfg that a killed run left beside it are removed, and
// nothing else is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>

#include "support/run_blimz.h"
#include "support/temp_dir.h"

using namespace testing_support;

namespace {

void setAge(const std::filesystem::path& path, std::time_t when) {
  const utimbuf times{when, when};
  ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

TEST(Leftovers, HalfMadeReplacementsOfUserCfgOlderThanTheRunAreRemoved) {
  TempDir game;
  const std::time_t hourAgo = std::time(nullptr) - 3600, inAnHour = std::time(nullptr) + 3600;
  struct Case {
    const char* name;
    std::time_t made;
    bool removed;
  };
  const Case cases[] = {
      {".user.cfg.AbC123", hourAgo, true},
      {".USER.CFG.xyz789", hourAgo, true},    // the program's own spelling of the name
      {".user.cfg.Zz0000", inAnHour, false},  // made after this run began: not a leftover
      {".user.cfg.toolong1", hourAgo, false},
      {".user.cfg.ab", hourAgo, false},
      {".user.cfg.ab-12c", hourAgo, false},
      {"user.cfg.AbC123", hourAgo, false},
      {".errs.txt.AbC123", hourAgo, false},
      {"user.cfg", hourAgo, false},
  };
  for (const Case& c : cases) setAge(game.write(c.name, "half"), c.made);
  // A link of the pattern's name is no file of ours, nor is a folder.
  std::filesystem::create_symlink("user.cfg", game.path() / ".user.cfg.LnK000");
  std::filesystem::create_directory(game.path() / ".user.cfg.Dir000");
  setAge(game.path() / ".user.cfg.Dir000", hourAgo);

  const BlimzRun run = runBlimz(game.path(), {}, "100 end\n");
  ASSERT_FALSE(run.dump.is_null()) << run.stderrText;
  for (const Case& c : cases)
    EXPECT_EQ(std::filesystem::exists(game.path() / c.name), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_symlink(game.path() / ".user.cfg.LnK000"));
  EXPECT_TRUE(std::filesystem::is_directory(game.path() / ".user.cfg.Dir000"));
}

}  // namespace
