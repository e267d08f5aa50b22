// The keyboard module: loading data\keyb.prg, the table address words, the component's key
// events, anyKeyDown and reinstalling.
#include "keyboard/keyboard_module.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/platform.h"
#include "screen/pictures.h"
#include "support/image_files.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

// This is 1025 two-byte words, indices 0 to 1024. An image of exactly this length still loads; one
// byte more is refused with code 54.
constexpr int kBlockBytes = 2050;

// An image whose byte i is (i * 13 + 5) & 0xFF, so misplaced bytes show.
std::string imageData(int length) {
  std::string data;
  // Neighbouring bytes differ by 13, so a shift by one shows at once: byte 0 is 5, byte 1 is 18,
  // byte 20 is 265 & 0xFF = 9. Since 13 is odd the pattern repeats only after 256 bytes, so a
  // shift by exactly 256 would go unseen.
  for (int i = 0; i < length; ++i) data += static_cast<char>((i * 13 + 5) & 0xFF);
  return data;
}

// Looks at the word array as bytes, low byte first, so offset 256 is the low half of
// keyboardModule[128]. The offset must lie inside the block, as the index is not checked.
uint8_t blockByte(int offset) {
  const auto bytes = bytesOf(keyboardModule, 0, KeyboardModule::kSize);
  return bytes[static_cast<size_t>(offset)];
}

class KeyboardModuleTest : public MachineTest {
 protected:
  // The file has to exist before the install, which reads it. The default of 500 bytes is a length
  // that loads and reaches past the address words at bytes 256 to 259.
  void install(int imageBytes = 500) {
    dir.write("data/keyb.prg", imageFileBytes(imageData(imageBytes)));
    installKeyboardModule();
  }
  static platform::KeyboardDevice& keyboard() { return platform::machine().keyboard(); }
};

TEST_F(KeyboardModuleTest, ImageFillsTheBlockAndTheTableAddressOverwritesBytes256To259) {
  // Sets each byte to 0xFF first, so a byte the load skipped fails the comparison, except where
  // the pattern itself is 0xFF.
  keyboardModule.fill(-1);
  install(kBlockBytes);
  const std::string data = imageData(kBlockBytes);
  for (int i = 0; i < kBlockBytes; ++i) {
    if (i >= 256 && i < 260) continue;
    ASSERT_EQ(blockByte(i), static_cast<uint8_t>(data[static_cast<size_t>(i)])) << "byte " << i;
  }
  const uint16_t segment = keyTableSegment();
  EXPECT_GE(segment, platform::kFirstFreeSegment);
  EXPECT_NE(segment, keyboardModuleSegment());
  EXPECT_EQ(blockByte(256), segment & 0xFF);
  EXPECT_EQ(blockByte(257), segment >> 8);
  // The image has 31 and 44 at these two offsets (258 * 13 + 5 = 3359, low byte 31), so the zeros
  // must have been written after the image was copied in.
  EXPECT_EQ(blockByte(258), 0);
  EXPECT_EQ(blockByte(259), 0);
}

// An image shorter than the block is no error, and the remainder is not zeroed. Byte 99 is (99 *
// 13 + 5) & 0xFF = 12, which cannot be mistaken for the 0x77 filler.
TEST_F(KeyboardModuleTest, ShortImageLeavesTheRestOfTheBlock) {
  keyboardModule.fill(0x7777);
  install(100);
  EXPECT_EQ(blockByte(99), static_cast<uint8_t>(imageData(100)[99]));
  EXPECT_EQ(keyboardModule[50], 0x7777);    // bytes 100 and 101
  EXPECT_EQ(keyboardModule[1024], 0x7777);  // the last word
}

// One way for the load to fail. headerLength is the length the file's header claims and may differ
// from dataBytes, the data really present; code is the error expected from the install.
struct LoadFailure {
  const char* name;
  const char* path;
  int dataBytes;
  int headerLength;
  int16_t code;
};
void PrintTo(const LoadFailure& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface rather than TestWithParam, because the fixture already brings in the
// test base class and a second copy of it would be ambiguous.
class KeyboardModuleLoad : public KeyboardModuleTest,
                           public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(KeyboardModuleLoad, FailsWithTheLoadersCodeAndStaysRemoved) {
  const LoadFailure& c = GetParam();
  dir.write(c.path, imageFileBytes(imageData(c.dataBytes), static_cast<uint16_t>(c.headerLength)));
  EXPECT_EQ(errorCodeOf([] { installKeyboardModule(); }), c.code);
  EXPECT_FALSE(keyboard().handlerInstalled());
  // The cast compares as unsigned: a segment of 0x8000 or above is negative as a signed word and
  // would otherwise never look equal.
  EXPECT_NE(static_cast<uint16_t>(keyboardModule[128]), keyTableSegment());  // no address written
}

// A missing file in a folder that exists gives 53, a missing folder 76. Code 54 covers both a
// header that claims 400 bytes over 300 of data and an honest header of 2051 bytes, one more than
// the block holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardModuleLoad,
    ::testing::Values(LoadFailure{"missing", "data/other.prg", 10, 10, 53},
                      LoadFailure{"folderMissing", "other/keyb.prg", 10, 10, 76},
                      LoadFailure{"shorterThanHeader", "data/keyb.prg", 300, 400, 54},
                      LoadFailure{"oneByteTooLong", "data/keyb.prg", kBlockBytes + 1,
                                  kBlockBytes + 1, 54}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
  const char* name;
  platform::Key key;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyEvents : public KeyboardModuleTest, public ::testing::WithParamInterface<KeyCase> {};

// Both arrow clusters, and keys with and without a character, land on their make codes.
TEST_P(KeyEvents, HeldReadsOneReleasedZeroAndTheBiosBufferStaysEmpty) {
  install();
  const platform::Key key = GetParam().key;
  keyboard().press(key);
  EXPECT_EQ(keyTable[key.scanCode], 1);
  // The entry is a held flag, not a count: a second press must leave it at 1, or the single
  // release below could not bring it back to 0.
  keyboard().press(key);  // typematic repeat
  EXPECT_EQ(keyTable[key.scanCode], 1);
  keyboard().release(key);
  EXPECT_EQ(keyTable[key.scanCode], 0);
  EXPECT_EQ(readTypedKey(), "");
}

// greyUp and padUp share scan code 72 and so the same table entry; the other two fields of the key
// must make no difference to the table.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyEvents,
    ::testing::Values(KeyCase{"esc", {1, false, 27}}, KeyCase{"space", {57, false, ' '}},
                      KeyCase{"greyUp", {72, true, 0xE0}}, KeyCase{"padUp", {72, false, 0}},
                      KeyCase{"greyDown", {80, true, 0xE0}}, KeyCase{"padLeft", {75, false, 0}},
                      KeyCase{"greyRight", {77, true, 0xE0}}, KeyCase{"letterA", {30, false, 'a'}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardModuleTest, TwoKeysHeldTogetherAreSeparateEntries) {
  install();
  keyboard().press({72, true, 0xE0});
  keyboard().press({57, false, ' '});
  keyboard().release({72, true, 0xE0});
  EXPECT_EQ(keyTable[72], 0);
  EXPECT_EQ(keyTable[57], 1);
}

TEST_F(KeyboardModuleTest, NotLoadedOrRemovedLeavesTheTableAndFeedsTheBiosBuffer) {
  keyboard().press({57, false, ' '});
  EXPECT_EQ(keyTable[57], 0);
  EXPECT_EQ(readTypedKey(), " ");
  install();
  removeKeyboardModule();
  keyboard().press({30, false, 'a'});
  keyboard().release({30, false, 'a'});
  // Set by hand so that a release which still reached the table would show as a 0. Without this
  // the entry would be 0 either way and the check would prove nothing.
  keyTable[30] = 1;
  keyboard().release({30, false, 'a'});
  EXPECT_EQ(keyTable[30], 1);  // nothing writes the table while removed
  EXPECT_EQ(readTypedKey(), "a");
}

TEST_F(KeyboardModuleTest, ReinstallClearsAHeldKeyAndWorksAgainWithoutReloading) {
  install();
  keyboard().press({80, true, 0xE0});
  removeKeyboardModule();
  std::filesystem::remove(dir.path() / "data" / "keyb.prg");  // not read again
  // Lies above the cleared range of entries 0 to 128, so its 9 must survive and marks where the
  // clearing stops.
  keyTable[200] = 9;
  reinstallKeyboardModule();
  for (int k = 0; k <= 128; ++k) ASSERT_EQ(keyTable[k], 0) << "entry " << k;
  EXPECT_EQ(keyTable[200], 9);
  keyboard().press({1, false, 27});
  EXPECT_EQ(keyTable[1], 1);
}

struct AnyKeyCase {
  const char* name;
  int entry;
  int16_t value;
  int16_t result;
};
void PrintTo(const AnyKeyCase& c, std::ostream* os) { *os << c.name; }

class AnyKeyDown : public KeyboardModuleTest, public ::testing::WithParamInterface<AnyKeyCase> {};

// Entries 129 and 256 are decoys: if the scan ran past 127, the cases "none" and "only128" would
// return 1. Clearing entry 128 is a side effect of the call, checked whatever its result.
TEST_P(AnyKeyDown, LooksAtEntries0To127AfterClearing128) {
  const AnyKeyCase& c = GetParam();
  keyTable[c.entry] = c.value;
  keyTable[129] = 1;
  keyTable[256] = 1;
  EXPECT_EQ(anyKeyDown(), c.result);
  EXPECT_EQ(keyTable[128], 0);
  EXPECT_EQ(keyTable[129], 1);
  EXPECT_EQ(keyTable[256], 1);
}

// The result is a flag, not the entry's value: both 2 and -1 give 1. Entries 0 and 127 are the two
// ends of the scan.
INSTANTIATE_TEST_SUITE_P(Entries, AnyKeyDown,
                         ::testing::Values(AnyKeyCase{"only128", 128, 1, 0},
                                           AnyKeyCase{"none", 5, 0, 0},
                                           AnyKeyCase{"zeroHoldsTwo", 0, 2, 1},
                                           AnyKeyCase{"spaceHeld", 57, 1, 1},
                                           AnyKeyCase{"last127", 127, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardModuleTest, AnyKeyDownSeesAReleaseThatComesWhileItIsPolled) {
  install();
  keyboard().press({28, false, 13});
  auto& clock = platform::machine().clock();
  // The release is an event in machine time, so the loop below ends only because anyKeyDown itself
  // lets the clock advance. A poll that took no machine time would see the key held for ever.
  clock.schedule(clock.nowUs() + 200000, [] {
    platform::machine().keyboard().release({28, false, 13});
  });
  // The limit turns an endless loop into a failure, since ASSERT_LT leaves the test when it does
  // not hold.
  int polls = 0;
  while (anyKeyDown() != 0) ASSERT_LT(++polls, 1000000);
  EXPECT_GE(clock.nowUs(), 200000);
}

}  // namespace
