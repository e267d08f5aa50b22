// The files the program writes and reads on the host: user.cfg replaced whole or not at all
// (through symbolic links, on a full disk), files too large for DOS refused, texts too long
// for a program string ended with 7.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "screens/front_end_game.h"
#include "settings/player_settings.h"
#include "support/machine_fixture.h"
#include "support/small_disk.h"

using namespace testing_support;
using Names = std::set<std::string>;

namespace {

constexpr int kNumberItems = 23;
constexpr int64_t kTwoGiB = int64_t{1} << 31;

// What writeUserConfig writes for settings that are all empty or 0.
std::string zeroConfig() {
  std::string text = "\r\n";
  for (int i = 0; i < kNumberItems; ++i) text += " 0 \r\n";
  return text;
}

// A user.cfg that reads: a name, the options, music on and the card's ports, in lines that
// differ from what is written.
std::string oldConfig() {
  std::string text = "OLD NAME\r\n";
  for (int i = 0; i < 16; ++i) text += " 0  \r\n";
  text += " 1  \r\n";
  for (const char* port : {"7", "1", "544", "131", "3", "2"})
    text += std::string(" ") + port + "  \r\n";
  return text;
}

class UserConfigReplacement : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    playerSettings = PlayerSettings{};
  }
};

TEST_F(UserConfigReplacement, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  dir.write("user.cfg", oldConfig());
  ::chmod((dir.path() / "user.cfg").c_str(), 0640);
  writeUserConfig();
  EXPECT_EQ(readFile(dir.path() / "user.cfg"), zeroConfig());
  EXPECT_EQ(folderNames(dir.path()), Names{"user.cfg"});
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "user.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // the old file's permissions
}

TEST_F(UserConfigReplacement, ThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
  dir.write("saves/real.cfg", oldConfig());
  std::filesystem::create_symlink("saves/real.cfg", dir.path() / "user.cfg");
  writeUserConfig();
  ASSERT_TRUE(std::filesystem::is_symlink(dir.path() / "user.cfg"));
  EXPECT_EQ(std::filesystem::read_symlink(dir.path() / "user.cfg"), "saves/real.cfg");
  EXPECT_EQ(readFile(dir.path() / "saves/real.cfg"), zeroConfig());
  EXPECT_EQ(folderNames(dir.path()), (Names{"saves", "user.cfg"}));
  EXPECT_EQ(folderNames(dir.path() / "saves"), Names{"real.cfg"});
}

TEST_F(UserConfigReplacement, NewFileIsCreatedWhole) {
  writeUserConfig();
  EXPECT_EQ(readFile(dir.path() / "user.cfg"), zeroConfig());
  EXPECT_EQ(folderNames(dir.path()), Names{"user.cfg"});
}

TEST_F(UserConfigReplacement, OnAFullDiskIs75AndKeepsTheOldFileByteForByte) {
  // The free space left: none, or less than the new file needs.
  for (const int64_t left : {int64_t{0}, int64_t{60}}) {
    SCOPED_TRACE(left);
    const auto game = dir.path() / ("disk" + std::to_string(left));
    SmallDisk disk(game, 64 * 1024);
    if (!disk.mounted())
      GTEST_SKIP() << "mounting a tmpfs is not allowed here; full disk not tried";
    platform::destroyMachine();
    platform::MachineConfig config;
    config.gameDir = game;
    platform::createMachine(config);
    createSharedTables();
    playerSettings = PlayerSettings{};
    {
      std::FILE* f = std::fopen((game / "user.cfg").c_str(), "wb");
      ASSERT_TRUE(f);
      std::fputs(oldConfig().c_str(), f);
      std::fclose(f);
    }
    disk.fill("filler", left);
    EXPECT_EQ(errorCodeOf([] { writeUserConfig(); }), 75);
    EXPECT_EQ(errorCodeOf([] { closeAllFiles(); }), 0);
    EXPECT_EQ(readFile(game / "user.cfg"), oldConfig());
    EXPECT_EQ(folderNames(game), (Names{"filler", "user.cfg"}));
    EXPECT_EQ(platform::machine().files().openCount(), 0u);
  }
}

TEST_F(UserConfigReplacement, UnwritableFolderIs70AndKeepsTheOldFile) {
  dir.write("user.cfg", oldConfig());
  ::chmod(dir.path().c_str(), 0555);
  if (::access(dir.path().c_str(), W_OK) == 0) {  // root writes anyway
    ::chmod(dir.path().c_str(), 0755);
    GTEST_SKIP() << "running as root: a read-only folder does not stop writing";
  }
  EXPECT_EQ(errorCodeOf([] { writeUserConfig(); }), 70);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(readFile(dir.path() / "user.cfg"), oldConfig());
  EXPECT_EQ(folderNames(dir.path()), Names{"user.cfg"});
}

using LargeFiles = MachineTest;

// Sparse files: only their lengths take room.
void makeSparse(const std::filesystem::path& path, int64_t bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  ASSERT_EQ(::ftruncate(::fileno(f), bytes), 0);
  std::fclose(f);
}

TEST_F(LargeFiles, TwoGiBOrMoreAreRefusedAtOpenWith75) {
  struct Case {
    int64_t bytes;
    int16_t code;
  };
  const Case cases[] = {{kTwoGiB - 1, 0}, {kTwoGiB, 75}, {(int64_t{1} << 32) + 100, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    makeSparse(dir.path() / "big.snd", c.bytes);
    for (const auto& open : {openTextRead, openRaw}) {
      int16_t handle = 0;
      EXPECT_EQ(errorCodeOf([&] { handle = open("BIG.SND"); }), c.code);
      if (c.code == 0) {
        EXPECT_EQ(fileLength(handle), kTwoGiB - 1);
        closeFile(handle);
      }
      EXPECT_EQ(platform::machine().files().openCount(), 0u);
    }
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "big.snd"), static_cast<uintmax_t>(c.bytes));
  }
}

TEST_F(LargeFiles, AUserCfgOfFourGiBIsRefusedWith75) {
  makeSparse(dir.path() / "user.cfg", int64_t{1} << 32);
  EXPECT_EQ(errorCodeOf([] { readUserConfig(); }), 75);
}

TEST_F(LargeFiles, ATextItemLongerThan32767CharactersIs7) {
  struct Case {
    const char* name;
    std::string text;
    int16_t code;
  };
  const std::string longest(32767, 'N'), tooLong(32768, 'N');
  const Case cases[] = {
      {"longest name", longest + "\r\n", 62},  // read whole; then the numbers are missing
      {"name one longer", tooLong + "\r\n", 7},
      {"quoted name one longer", "\"" + tooLong + "\"\r\n", 7},
      {"name without a line end", std::string(1 << 20, 'N'), 7},
      {"number one longer", "A\r\n" + std::string(32768, '1') + "\r\n", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("user.cfg", c.text);
    EXPECT_EQ(errorCodeOf([] { readUserConfig(); }), c.code);
    EXPECT_EQ(platform::machine().files().openCount(), 0u);
  }
}

// A whole run: errs.txt with one line longer than a program string ends through the trap.
TEST(LongTextRun, AnErrsTxtLineLongerThan32767CharactersEndsThroughTheTrapWith7) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  game.write("data/errs.txt", std::string(40000, 'E'));
  const BlimzRun run = runBlimz(game.path(), {"--max-seconds", "60"});
  EXPECT_EQ(run.dump["ending"]["how"], "trap") << run.stderrText;
  EXPECT_EQ(run.dump["ending"]["errorCode"], 7);
}

// A whole run of "PLAY GAME" on a full disk: the trap with 75, user.cfg as it was, no game.
TEST(FullDiskRun, PlayGameEndsThroughTheTrapWith75AndStartsNoGame) {
  TempDir work;
  const auto gameDir = work.path() / "game";
  SmallDisk disk(gameDir, 4 * 1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here; full disk not tried";
  TempDir source;
  writeFrontEndGame(source, "AB Z\r\n");
  std::filesystem::copy(source.path(), gameDir, std::filesystem::copy_options::recursive);
  std::FILE* cfg = std::fopen((gameDir / "user.cfg").c_str(), "wb");
  ASSERT_TRUE(cfg);
  std::fputs(oldConfig().c_str(), cfg);
  std::fclose(cfg);
  const auto game = gameDir / "MAINGAME.EXE";
  std::FILE* g = std::fopen(game.c_str(), "wb");
  ASSERT_TRUE(g);
  std::fputs("#!/bin/sh\necho started > /dev/stderr\nexit 7\n", g);
  std::fclose(g);
  ::chmod(game.c_str(), 0755);
  std::FILE* marker = std::fopen((gameDir / "verify.tmp").c_str(), "wb");  // skips the intro
  ASSERT_TRUE(marker);
  std::fputs("abc", marker);
  std::fclose(marker);
  // A second name for the marker, so that its deletion by the program frees no room.
  std::filesystem::create_hard_link(gameDir / "verify.tmp", gameDir / "verify.link");
  Names after = folderNames(gameDir);
  after.erase("verify.tmp");
  after.insert("filler");
  disk.fill("filler");
  const BlimzRun run = runBlimz(gameDir, {"--sb=off"}, "3000 press Space\n6000 release Space\n");
  EXPECT_EQ(run.dump["ending"]["how"], "trap") << run.stderrText;
  EXPECT_EQ(run.dump["ending"]["errorCode"], 75);
  EXPECT_EQ(run.stderrText.find("started"), std::string::npos);
  EXPECT_EQ(readFile(gameDir / "user.cfg"), oldConfig());
  EXPECT_EQ(folderNames(gameDir), after);
}

}  // namespace
