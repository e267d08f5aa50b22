// The DOS file layer: name matching, creation on raw open, and its errors, also for what
// stands in a file's place without being a file.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "platform/platform.h"
#include "support/device_fixture.h"

using namespace testing_support;

namespace {

// Adds nothing to DeviceTest; it names the suite and is the base of the parameterised fixture
// further down.
class DosFilesTest : public DeviceTest {};

TEST_F(DosFilesTest, NamesMatchWithoutRegardToCase) {
  dir.write("Sound/Intro.ZTK", "abc");
  const int16_t f = openTextRead("SOUND\\intro.ztk");
  EXPECT_EQ(fileLength(f), 3);
  uint8_t b[8];
  // Asking for 8 bytes of a 3-byte file is no error: the read stops at the end and returns the
  // count it got.
  EXPECT_EQ(readFileBytes(f, b, 8), 3);
  closeFile(f);
}

TEST_F(DosFilesTest, RawOpenCreatesAMissingFileUnderTheProgramsSpelling) {
  // Creates the folder the raw open needs, since that open creates files but not folders. DATA
  // then matches the existing "data", while the new last part keeps its case as given.
  dir.write("data/keep", "");
  const int16_t f = openRaw("DATA\\New.Bin");
  EXPECT_EQ(fileLength(f), 0);
  closeAllFiles();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "New.Bin"));
}

TEST_F(DosFilesTest, ErrorsOfTheFileLayer) {
  dir.write("data/errs.txt", "x");
  // 53 means the folder was found but not the file, 76 that the path to it failed. Even the
  // creating raw open gives 76 for a missing folder, and a folder named as the file itself reads
  // as 53.
  EXPECT_EQ(errorCodeOf([] { openTextRead("nothere.txt"); }), 53);
  EXPECT_EQ(errorCodeOf([] { openTextRead("nofolder\\errs.txt"); }), 76);
  EXPECT_EQ(errorCodeOf([] { openRaw("nofolder\\x.bin"); }), 76);
  EXPECT_EQ(errorCodeOf([] { deleteFile("nothere.txt"); }), 53);
  EXPECT_EQ(errorCodeOf([] { openTextRead("data"); }), 53);
  // A name that would leave the game directory is no file of it.
  EXPECT_EQ(errorCodeOf([] { openTextRead("..\\etc\\passwd"); }), 76);
}

TEST_F(DosFilesTest, AFileWithoutWritePermissionIsReadOnly) {
  const auto path = dir.write("user.cfg", "hello");
  ::chmod(path.c_str(), 0444);
  // The raw open still succeeds without write permission; only replacing and deleting are refused.
  const int16_t f = openRaw("USER.CFG");
  EXPECT_EQ(fileLength(f), 5);
  closeAllFiles();
  EXPECT_EQ(errorCodeOf([] { openTextWrite("user.cfg"); }), 75);
  // POSIX lets a file be unlinked by its folder's permissions, whatever its own mode, so this 75
  // cannot come from a plain unlink failing.
  EXPECT_EQ(errorCodeOf([] { deleteFile("user.cfg"); }), 75);
  EXPECT_EQ(readFile(path), "hello");
}

TEST_F(DosFilesTest, WriteReplacesAndReadsBack) {
  dir.write("out.txt", "old content");
  // The old text is longer on purpose: without truncation the file would read back as "new
  // content".
  const int16_t w = openTextWrite("OUT.TXT");
  const uint8_t text[] = {'n', 'e', 'w'};
  writeFileBytes(w, text, 3);
  closeFile(w);
  EXPECT_EQ(readFile(dir.path() / "out.txt"), "new");
  deleteFile("out.txt");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.txt"));
}

// Things that may stand where a DOS file should, none of them a regular file the program
// can read. Each open must end at once with its code, leaving no file open and the thing as
// it was; an open that blocked would hang here.
struct NotAFile {
  const char* what;
  std::function<void(const std::filesystem::path&)> make;
  // The error code expected from each of the three opens, in the order the test makes them.
  int16_t textRead, raw, textWrite;
};

// Returns void because the ASSERT macros leave the function with a plain return.
void makeSocket(const std::filesystem::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, so that the strcpy below has room for the terminating zero.
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  // Binding creates the socket's entry in the file system, and it stays there after the descriptor
  // is closed.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

const NotAFile kNotFiles[] = {
    {"a link to itself", [](const auto& p) { std::filesystem::create_symlink(p.filename(), p); },
     75, 75, 75},
    {"a dangling link", [](const auto& p) { std::filesystem::create_symlink("nowhere/at.all", p); },
     75, 75, 75},
    {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, 75, 75, 75},
    {"a socket", makeSocket, 75, 75, 75},
    {"a link to a device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
     75, 75, 75},
    {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }, 53, 75, 75},
};

// Takes WithParamInterface rather than TestWithParam, which would bring in a second
// ::testing::Test base.
class NotAFileInPlace : public DosFilesTest, public ::testing::WithParamInterface<NotAFile> {};

TEST_P(NotAFileInPlace, IsRefusedAtOnceByEveryOpen) {
  const NotAFile& c = GetParam();
  const auto path = dir.path() / "user.cfg";
  c.make(path);
  // symlink_status looks at the link itself, so dangling and looping links have a type to compare
  // too.
  const auto before = std::filesystem::symlink_status(path).type();
  EXPECT_EQ(errorCodeOf([] { openTextRead("USER.CFG"); }), c.textRead);
  EXPECT_EQ(errorCodeOf([] { openRaw("USER.CFG"); }), c.raw);
  EXPECT_EQ(errorCodeOf([] { openTextWrite("USER.CFG"); }), c.textWrite);
  EXPECT_EQ(platform::machine().files().openCount(), 0u);
  EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
  // Nothing was created through a link and no temporary file was left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileInPlace, ::testing::ValuesIn(kNotFiles),
                         [](const auto& info) {
                           // Test names allow no spaces, so only letters are kept: "a FIFO"
                           // becomes "aFIFO". Two entries that differ only in other characters
                           // would clash.
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c)
                             if (std::isalpha(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

TEST_F(DosFilesTest, AnUnreadableFileIs75) {
  const auto path = dir.write("data/errs.txt", "x");
  ::chmod(path.c_str(), 0);
  if (::access(path.c_str(), R_OK) == 0) GTEST_SKIP() << "running as root: everything reads";
  EXPECT_EQ(errorCodeOf([] { openTextRead("DATA\ERRS.TXT"); }), 75);
  EXPECT_EQ(errorCodeOf([] { openRaw("DATA\ERRS.TXT"); }), 75);
  EXPECT_EQ(platform::machine().files().openCount(), 0u);
}

TEST_F(DosFilesTest, AFolderThatCannotBeToldIs75AndAFileInItsPlace76) {
  // As a folder this link loops and cannot be resolved, giving 75; "sound" resolves, but to a
  // file, giving 76.
  std::filesystem::create_symlink("graphics", dir.path() / "graphics");
  dir.write("sound", "not a folder");
  EXPECT_EQ(errorCodeOf([] { openTextRead("GRAPHICS\\TITLE.BIN"); }), 75);
  EXPECT_EQ(errorCodeOf([] { openRaw("GRAPHICS\\TITLE.BIN"); }), 75);
  EXPECT_EQ(errorCodeOf([] { deleteFile("GRAPHICS\\TITLE.BIN"); }), 75);
  EXPECT_EQ(errorCodeOf([] { openTextRead("SOUND\\INTRO.ZTK"); }), 76);
}

TEST_F(DosFilesTest, ALinkToARegularFileReadsThroughIt) {
  dir.write("saves/real.cfg", "abc");
  std::filesystem::create_symlink("saves/real.cfg", dir.path() / "user.cfg");
  const int16_t f = openTextRead("user.cfg");
  // 3 is the target's length; the link's own text has 14 characters.
  EXPECT_EQ(fileLength(f), 3);
  closeFile(f);
}

}  // namespace
