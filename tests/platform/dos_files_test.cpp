// The DOS file layer: name matching, creation on raw open, and its errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/platform.h"
#include "support/device_fixture.h"

using namespace testing_support;

namespace {

class DosFilesTest : public DeviceTest {};

TEST_F(DosFilesTest, NamesMatchWithoutRegardToCase) {
  dir.write("Sound/Intro.ZTK", "abc");
  const int16_t f = openTextRead("SOUND\\intro.ztk");
  EXPECT_EQ(fileLength(f), 3);
  uint8_t b[8];
  // Asking for more than is left is no error: the result is the number of bytes really read.
  EXPECT_EQ(readFileBytes(f, b, 8), 3);
  closeFile(f);
}

TEST_F(DosFilesTest, RawOpenCreatesAMissingFileUnderTheProgramsSpelling) {
  // Creates the folder, since a raw open makes a missing file but not a missing folder, which is
  // error 76.
  dir.write("data/keep", "");
  const int16_t f = openRaw("DATA\\New.Bin");
  EXPECT_EQ(fileLength(f), 0);
  closeAllFiles();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "New.Bin"));
}

TEST_F(DosFilesTest, ErrorsOfTheFileLayer) {
  dir.write("data/errs.txt", "x");
  EXPECT_EQ(errorCodeOf([] { openTextRead("nothere.txt"); }), 53);
  EXPECT_EQ(errorCodeOf([] { openTextRead("nofolder\\errs.txt"); }), 76);
  EXPECT_EQ(errorCodeOf([] { openRaw("nofolder\\x.bin"); }), 76);
  EXPECT_EQ(errorCodeOf([] { deleteFile("nothere.txt"); }), 53);
  // A folder named where a file is wanted counts as a file not found, 53, although the name
  // exists.
  EXPECT_EQ(errorCodeOf([] { openTextRead("data"); }), 53);
  // A name that would leave the game directory is no file of it.
  EXPECT_EQ(errorCodeOf([] { openTextRead("..\\etc\\passwd"); }), 76);
}

TEST_F(DosFilesTest, AFileWithoutWritePermissionIsReadOnly) {
  const auto path = dir.write("user.cfg", "hello");
  ::chmod(path.c_str(), 0444);
  const int16_t f = openRaw("USER.CFG");
  EXPECT_EQ(fileLength(f), 5);
  closeAllFiles();
  // A raw open of a read-only file still succeeds, but replacing or deleting it gives 75. POSIX
  // decides deletion by the folder's permissions, so the file's own mode has to be looked at for
  // this.
  EXPECT_EQ(errorCodeOf([] { openTextWrite("user.cfg"); }), 75);
  EXPECT_EQ(errorCodeOf([] { deleteFile("user.cfg"); }), 75);
  EXPECT_EQ(readFile(path), "hello");
}

TEST_F(DosFilesTest, WriteReplacesAndReadsBack) {
  dir.write("out.txt", "old content");
  const int16_t w = openTextWrite("OUT.TXT");
  const uint8_t text[] = {'n', 'e', 'w'};
  writeFileBytes(w, text, 3);
  closeFile(w);
  // The old text must be cut off, not just written over, which would leave "new content".
  EXPECT_EQ(readFile(dir.path() / "out.txt"), "new");
  deleteFile("out.txt");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.txt"));
}

}  // namespace
