// The demo data set: the same bytes on every run, and the facts the screens rely on.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "support/run_blimz.h"
#include "support/small_disk.h"
#include "support/spawn.h"
#include "tools/tool_run.h"

namespace {

using testing_support::Finished;
using testing_support::readFile;
using testing_support::runToEnd;
using testing_support::Spawn;
using testing_support::TempDir;

std::map<std::string, std::string> filesOf(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), dir).string()] = readFile(entry.path());
  return files;
}

// Counts CR LF pairs only. A last line without its line end is not counted, and neither is a CR or
// LF by itself. Empty text gives 0, since the bound is written as i + 1 and never goes below zero.
int lineCount(const std::string& text) {
  int lines = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) lines += text[i] == '\r' && text[i + 1] == '\n';
  return lines;
}

// Each byte is made unsigned before the two are joined; a signed char of 0x80 or more would spread
// its sign over the high bits. The bytes 84 3E give 0x3E84 = 16004. Both `at` and `at + 1` must
// lie within the string.
uint16_t le16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

class DemoSet : public testing::Test {
 protected:
  void SetUp() override { testing_support::makeDemoSet(demo()); }
  std::filesystem::path demo() const { return dir_.path() / "demo"; }
  std::string file(const std::string& name) const { return readFile(demo() / name); }

 private:
  TempDir dir_;
};

TEST_F(DemoSet, TwoRunsWriteTheSameBytes) {
  TempDir other;
  testing_support::makeDemoSet(other.path() / "demo");
  const auto first = filesOf(demo()), second = filesOf(other.path() / "demo");
  // Equal counts, with each name of the first set found in the second, mean that both hold the
  // same names.
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [name, bytes] : first) {
    ASSERT_TRUE(second.count(name)) << name;
    // Compared inside EXPECT_TRUE, so a failure names the file and does not print its bytes.
    EXPECT_TRUE(second.at(name) == bytes) << name << " differs between runs";
  }
}

TEST_F(DemoSet, FileSizesFitTheirFormats) {
  // Both limits are allowed values; equal limits demand an exact size.
  struct Case {
    const char* name;
    size_t lowest, highest;
  };
  // 768 is 256 colours of 3 bytes, 64007 a 7-byte header and 320 * 200 pixels, and 5773 is 251
  // records of 23 bytes. The least size of keyb.prg lets its data reach offset 432, which the next
  // test reads.
  const Case cases[] = {
      {"graphics/blimztit.pal", 768, 768},
      {"intro/intro.pl2", 768, 768},
      {"graphics/blimztit.bin", 64007, 64007},
      {"graphics/buy.bin", 64007, 64007},
      {"graphics/menu.bin", 64007, 64007},
      {"graphics/recmenu.bin", 64007, 64007},
      {"sound/instrmnt.dat", 5773, 5773},
      {"sound/rev.snd", 1, 32767},
      {"sound/blimztob.snd", 1, 32767},
      {"sound/ohno.snd", 1, 32767},
      {"sound/buy.snd", 1, 32767},
      {"sound/click.snd", 1, 32767},
      {"data/keyb.prg", 7 + 433, 7 + 2050},
  };
  for (const Case& c : cases) {
    const size_t size = file(c.name).size();
    EXPECT_GE(size, c.lowest) << c.name;
    EXPECT_LE(size, c.highest) << c.name;
  }
}

TEST_F(DemoSet, KeyboardModuleReturnsFromBothEntries) {
  const std::string module = file("data/keyb.prg");
  // 0xCB is the x86 far return. It is expected at offsets 384 and 432 of the data that follows the
  // 7-byte header.
  EXPECT_EQ(static_cast<uint8_t>(module[7 + 384]), 0xCB);
  EXPECT_EQ(static_cast<uint8_t>(module[7 + 432]), 0xCB);
  // The header's length field counts the data alone, without the header's own 7 bytes.
  EXPECT_EQ(le16(module, 5), module.size() - 7);
}

TEST_F(DemoSet, IntroHasALoopOfFullFrames) {
  int frames = 0;
  // Counts up from intro001 and stops at the first gap, so frames behind a gap would not be
  // counted. The padding fits numbers up to 99: with 9 frames found, the next name is intro010.
  while (std::filesystem::exists(
      demo() / "intro" /
      ("intro" + std::string(frames < 9 ? "00" : "0") + std::to_string(frames + 1) + ".zfr")))
    ++frames;
  EXPECT_GE(frames, 24);
  for (int frame = 1; frame <= frames; ++frame) {
    char name[32];
    std::snprintf(name, sizeof name, "intro/intro%03d.zfr", frame);
    const std::string bytes = file(name);
    ASSERT_EQ(bytes.size(), 7u + 4 + 160 * 100) << name;
    // The length field covers the two size fields and the pixels: 4 + 16000 = 16004. The width is
    // stored times 8, so 160 pixels appear as 1280, while the height is stored as it is.
    EXPECT_EQ(le16(bytes, 5), 4 + 160 * 100) << name;
    EXPECT_EQ(le16(bytes, 7), 160 * 8) << name;
    EXPECT_EQ(le16(bytes, 9), 100) << name;
  }
  // Two equal frames in a row would show no movement.
  EXPECT_NE(file("intro/intro001.zfr"), file("intro/intro002.zfr"));
}

TEST_F(DemoSet, TextsHaveTheirLineCounts) {
  EXPECT_EQ(lineCount(file("user.cfg")), 24);
  EXPECT_EQ(lineCount(file("data/errs.txt")), 80);
  const std::string scroll = file("data/scroll.txt");
  // Guards the substr below, whose start would wrap round on a text shorter than two bytes.
  ASSERT_GE(scroll.size(), 4u);
  EXPECT_EQ(scroll.substr(scroll.size() - 2), "\r\n");
  // These are the characters the font sheet has glyphs for: 32 from '!' to '@' and the 26
  // capitals, with the space besides. The loop stops before the final CR LF.
  for (size_t i = 0; i + 2 < scroll.size(); ++i)
    EXPECT_TRUE(scroll[i] == ' ' || (scroll[i] >= '!' && scroll[i] <= 'Z')) << "position " << i + 1;
  // With this file present the program skips the intro, so a new set must come without it.
  EXPECT_FALSE(std::filesystem::exists(demo() / "verify.tmp"));
}

TEST_F(DemoSet, GameStandInPrintsTheSettingsItReceived) {
  Spawn standIn({"./MAINGAME.EXE"});
  // The program's relative path depends on this folder, which is also where the set's user.cfg
  // lies.
  standIn.workingDir = demo();
  const Finished run = runToEnd(standIn);
  EXPECT_EQ(run.exitStatus, 0);
  const std::string& output = run.stdoutText;
  EXPECT_NE(output.find("Player!!!"), std::string::npos) << output;
  EXPECT_NE(output.find("Ballast (kg)"), std::string::npos) << output;
  EXPECT_NE(output.find("400"), std::string::npos) << output;
}

TEST_F(DemoSet, CheckerFindsNoProblem) {
  const auto run = testing_support::runTool({"check", demo().string()});
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_NE(run.output.find("fit their formats"), std::string::npos) << run.output;
  // A single line break: the good report is one line and nothing more.
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

TEST_F(DemoSet, RewritingRemovesFramesOfAnEarlierLongerIntro) {
  // A valid frame far behind the last one. It must go because of its number, not because its
  // content is unusable.
  std::filesystem::copy_file(demo() / "intro/intro001.zfr", demo() / "intro/intro099.zfr");
  testing_support::makeDemoSet(demo());
  EXPECT_FALSE(std::filesystem::exists(demo() / "intro/intro099.zfr"));
}

TEST(Mkdemo, RefusesADirectoryThatHoldsSomethingElse) {
  TempDir dir;
  dir.write("notes.txt", "mine");
  const auto run = testing_support::runTool({"mkdemo", dir.path().string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.output.find("nothing written"), std::string::npos) << run.output;
  // Still only notes.txt, so the refusal came before anything was created.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(DemoSet, RewritingKeepsThePlayersUserCfgAndLeavesNothingBeside) {
  // Not a complete settings file: one finished line and 40 digits without a line end. It has to
  // survive byte for byte all the same.
  const std::string mine = "MINE\r\n" + std::string(40, '1');
  std::FILE* f = std::fopen((demo() / "user.cfg").c_str(), "wb");
  ASSERT_TRUE(f);
  std::fputs(mine.c_str(), f);
  // Closing flushes the buffered text, so the file is complete before the set is written again.
  std::fclose(f);
  // The palette's return below proves that the second run did write files while it left user.cfg
  // alone.
  std::filesystem::remove(demo() / "graphics/blimztit.pal");
  testing_support::makeDemoSet(demo());
  EXPECT_EQ(file("user.cfg"), mine);
  EXPECT_TRUE(std::filesystem::exists(demo() / "graphics/blimztit.pal"));
  // Only the set itself is left beside it: no build folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(demo().parent_path()), {}), 1);
}

TEST_F(DemoSet, RewritingNeverWritesThroughASymbolicLink) {
  testing_support::TempDir outside;
  const auto victim = outside.write("victim.txt", "keep me");
  std::filesystem::remove(demo() / "data/errs.txt");
  std::filesystem::create_symlink(victim, demo() / "data/errs.txt");
  // The name must be free, since create_symlink fails on an existing one. A user.cfg that is a
  // link is not kept as the player's own file would be; it is replaced by a plain one.
  std::filesystem::remove(demo() / "user.cfg");
  std::filesystem::create_symlink(victim, demo() / "user.cfg");
  testing_support::makeDemoSet(demo());
  EXPECT_EQ(readFile(victim), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(demo() / "data/errs.txt"));
  EXPECT_FALSE(std::filesystem::is_symlink(demo() / "user.cfg"));
  // A target that is itself a link is refused.
  testing_support::TempDir other;
  std::filesystem::create_directory_symlink(outside.path(), other.path() / "link");
  const auto run = testing_support::runTool({"mkdemo", (other.path() / "link").string()});
  EXPECT_EQ(run.exitStatus, 1);
  // The folder behind the link still holds just victim.txt.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.path()), {}), 1);
}

TEST(Mkdemo, OnAFullDiskLeavesTheEarlierSetAndNoPartOfTheNewOne) {
  TempDir dir;
  // Too small for the set by design: 24 intro frames of 16011 bytes alone need 384264 bytes, and
  // the disk has 262144.
  testing_support::SmallDisk disk(dir.path() / "disk", 256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here; full disk not tried";
  const auto run = testing_support::runTool({"mkdemo", (dir.path() / "disk/demo").string()});
  EXPECT_EQ(run.exitStatus, 1) << run.output;
  EXPECT_NE(run.output.find("nothing changed"), std::string::npos) << run.output;
  // Not even an empty demo folder or a temporary one may remain on the disk.
  EXPECT_TRUE(testing_support::folderNames(dir.path() / "disk").empty());
}

}  // namespace
