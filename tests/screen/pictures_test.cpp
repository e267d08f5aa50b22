// ImageFile loading, ImageBlock capture and drawing, lines, boxes and pixels on VideoMemory.
#include "screen/pictures.h"

#include <gtest/gtest.h>

#include "common/bounded_table.h"
#include "platform/platform.h"
#include "screen/screen_services.h"
#include "support/image_files.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

// Draws, captures and loads pictures in 320x200 graphics mode and compares the resulting bytes
// with values worked out by hand. Most tests seed video memory or a word table, run one call
// through errorCodeOf, which yields 0 when nothing was raised, then look at what changed and at
// what had to stay. The picture takes the first 64000 bytes of video memory; the bytes behind it
// up to 65536 serve as a guard against writes past the last row. Loading into a plain buffer is
// tested without graphics mode, on the base fixture alone.
class PicturesTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    setScreenMode(ScreenMode::Graphics320x200);
  }
  static platform::Vga& vga() { return vgaAdapter(); }
  // No range check: a pixel's offset is y * 320 + x, so x = 320 names the first pixel of the next
  // row. Pass only coordinates on the screen.
  static uint8_t& at(int x, int y) { return vga().videoMemory[static_cast<size_t>(y * 320 + x)]; }
  static ByteBuffer screenBytes() {
    return ByteBuffer(vga().videoMemory.data(), vga().videoMemory.size());
  }
  // Every pixel gets a colour of its own, so that misplaced bytes show.
  static void paintPattern() {
    // Neighbours within a row differ by 7, and a pixel differs from the one below it by 320 * 7 +
    // 1 = 2241, which is 193 modulo 256. A block shifted by a byte or a row therefore doesn't
    // match. Bytes from 64000 on are left alone.
    for (int i = 0; i < 64000; ++i)
      vga().videoMemory[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + i / 320);
  }
  static int64_t nowUs() { return platform::machine().clock().nowUs(); }
};

TEST_F(PicturesTest, CapturedThreeByTwoBlockIsWidthBitsHeightThenRowsTopFirst) {
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) at(10 + x, 20 + y) = static_cast<uint8_t>(0x10 * (y + 1) + x);
  Table<int16_t, 1, 8> buffer;
  // The -1 words on both sides of the block show whether the capture writes outside its own five
  // words.
  buffer.fill(-1);
  // The start is a word index counted from 0 within the passed bytes, so 1 means buffer[2] here,
  // because the table's own index begins at 1.
  captureBlock(12, 21, 10, 20, bytesOf(buffer, 1, 8), 1);  // corners in either order
  EXPECT_EQ(buffer[1], -1);
  // Width is stored in bits: 3 pixels * 8 = 24. Height in the next word is a plain row count.
  EXPECT_EQ(buffer[2], 24);
  EXPECT_EQ(buffer[3], 2);
  EXPECT_EQ(buffer[4], 0x1110);  // little-endian: (10,20) then (11,20)
  // Rows follow each other without padding, so an odd width puts the end of one row and the start
  // of the next into the same word.
  EXPECT_EQ(buffer[5], 0x2012);  // (12,20), then (10,21)
  EXPECT_EQ(buffer[6], 0x2221);
  EXPECT_EQ(buffer[7], -1);
}

TEST_F(PicturesTest, CaptureRoomIsTheRestOfTheWholeBuffer) {
  paintPattern();
  // Two slots of 4 words: a 2x3 block (10 bytes) started in slot 0 runs into slot 1.
  Table<int16_t, 0, 7> buffer;
  const ByteBuffer bytes = bytesOf(buffer, 0, 8);
  // 4 header bytes and 2 * 3 pixels make 10 bytes, two more than a slot of 8. Room is measured to
  // the end of the passed buffer, so this must not raise.
  EXPECT_EQ(errorCodeOf([&] { captureBlock(0, 0, 1, 2, bytes, 0); }), 0);
  EXPECT_EQ(buffer[0], 16);
  // From word 3 only 10 bytes remain: a 3x2 block (10 bytes) fits, a 2x4 one (12) does not,
  // and nothing is stored then.
  const auto before = bytesOf(buffer, 0, 8);
  // A real copy is needed: bytesOf gives a view of the table, and comparing the view with itself
  // would hide a partial write.
  const std::vector<uint8_t> kept(before.begin(), before.end());
  // Word 3 is byte 6, leaving 16 - 6 = 10 bytes. The size has to be checked before the header is
  // stored, or the comparison below would fail.
  EXPECT_EQ(errorCodeOf([&] { captureBlock(5, 5, 6, 8, bytes, 3); }), 5);
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), bytes.begin()));
  EXPECT_EQ(errorCodeOf([&] { captureBlock(5, 5, 7, 6, bytes, 3); }), 0);
  EXPECT_EQ(buffer[3], 24);
  EXPECT_EQ(buffer[4], 2);
  EXPECT_EQ(buffer[7], static_cast<int16_t>(at(7, 6) << 8 | at(6, 6)));  // the last two pixels
}

TEST_F(PicturesTest, CaptureWithACornerOffTheScreenIsRefused) {
  Table<int16_t, 0, 169> buffer;
  // Each case has one coordinate just outside 0..319 or 0..199. The blocks need at most 24 bytes
  // of the 340 available, so lack of room cannot be the reason for code 5.
  for (const auto& corners : std::vector<std::array<int16_t, 4>>{
           {-1, 0, 3, 3}, {0, -1, 3, 3}, {317, 0, 320, 3}, {0, 197, 3, 200}}) {
    // Named copies, not a structured binding: clang 14 cannot capture a binding in a lambda.
    const int16_t x1 = corners[0], y1 = corners[1], x2 = corners[2], y2 = corners[3];
    EXPECT_EQ(errorCodeOf([&] { captureBlock(x1, y1, x2, y2, bytesOf(buffer, 0, 170), 0); }), 5)
        << x1 << "," << y1 << " " << x2 << "," << y2;
  }
  EXPECT_EQ(buffer[0], 0);
}

struct DrawCase {
  const char* name;
  int16_t x, y;
  // 0 means the block must be drawn; any other value is the code raised, and then no pixel may
  // change.
  int16_t expectedCode;
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class TenByTenBlock : public PicturesTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(TenByTenBlock, IsDrawnOnlyWhenItsRectangleIsOnTheScreen) {
  const std::string block = solidBlockBytes(10, 10, 0x55);
  std::vector<uint8_t> buffer(block.begin(), block.end());
  // Copied before drawing so that the whole of video memory can be compared, including the bytes
  // behind the picture.
  const auto before = vga().videoMemory;
  const DrawCase c = GetParam();
  // The last column is x + 9 and the last row y + 9. At 310,190 they are 319 and 199, the last
  // valid ones; one step further right or down must raise 5, since blocks are refused whole and
  // not clipped.
  EXPECT_EQ(errorCodeOf([&] { drawBlock(c.x, c.y, buffer, 0, DrawAction::Copy); }), c.expectedCode);
  int changed = 0;
  for (int i = 0; i < 65536; ++i)
    changed += vga().videoMemory[static_cast<size_t>(i)] != before[static_cast<size_t>(i)];
  if (c.expectedCode != 0) {
    EXPECT_EQ(changed, 0);
  } else {
    // 10 * 10 pixels and nothing else. The count works because the screen holds no 0x55
    // beforehand.
    EXPECT_EQ(changed, 100);
    EXPECT_EQ(at(c.x, c.y), 0x55);
    EXPECT_EQ(at(c.x + 9, c.y + 9), 0x55);
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, TenByTenBlock,
                         ::testing::Values(DrawCase{"bottomRightCorner", 310, 190, 0},
                                           DrawCase{"topLeftCorner", 0, 0, 0},
                                           DrawCase{"onePastTheRight", 311, 190, 5},
                                           DrawCase{"onePastTheBottom", 310, 191, 5},
                                           DrawCase{"leftOfTheScreen", -1, 0, 5},
                                           DrawCase{"aboveTheScreen", 0, -3, 5},
                                           DrawCase{"farToTheRight", 32000, 0, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PicturesTest, EmptyBlockIsRefused) {
  for (const std::string& block :
       {solidBlockBytes(0, 4, 1), solidBlockBytes(4, 0, 1), std::string("\x07\0\x04\0", 4)}) {
    std::vector<uint8_t> buffer(block.begin(), block.end());
    // Padding to 64 bytes rules out a short buffer, which raises 9 instead, as the cause of the
    // refusal.
    buffer.resize(64);
    EXPECT_EQ(errorCodeOf([&] { drawBlock(5, 5, buffer, 0, DrawAction::Copy); }), 5);
  }
  EXPECT_EQ(at(5, 5), 0);
}

TEST_F(PicturesTest, BlockLongerThanItsBufferIsRefusedWithoutReadingPastIt) {
  std::string block = solidBlockBytes(10, 10, 3);
  // The block needs 4 + 10 * 10 = 104 bytes and gets 103. Callers can tell this from a bad
  // position or an empty block: code 9 here, 5 there.
  std::vector<uint8_t> buffer(block.begin(), block.end() - 1);
  EXPECT_EQ(errorCodeOf([&] { drawBlock(0, 0, buffer, 0, DrawAction::Copy); }), 9);
  EXPECT_EQ(at(0, 0), 0);
}

TEST_F(PicturesTest, CopyReplacesTheRectangleColourZeroIncluded) {
  // Gives the target non-zero colours, so that writing 0 is visible. Pixel (100,50) is offset
  // 16100 and starts as (112700 + 50) modulo 256 = 110; a draw that treated 0 as transparent would
  // leave 110 there.
  paintPattern();
  const std::string block = imageBlockBytes(2, 2, {0, 9, 8, 0});
  std::vector<uint8_t> buffer(block.begin(), block.end());
  const uint8_t outside = at(102, 50);
  drawBlock(100, 50, buffer, 0, DrawAction::Copy);
  EXPECT_EQ(at(100, 50), 0);
  EXPECT_EQ(at(101, 50), 9);
  EXPECT_EQ(at(100, 51), 8);
  EXPECT_EQ(at(101, 51), 0);
  EXPECT_EQ(at(102, 50), outside);
}

TEST_F(PicturesTest, ExclusiveOrTwiceRestoresAndOverItsOwnCaptureClears) {
  paintPattern();
  const auto before = vga().videoMemory;
  const std::string block = patternBlockBytes(7, 5, 0x3C);
  std::vector<uint8_t> buffer(block.begin(), block.end());
  drawBlock(40, 30, buffer, 0, DrawAction::ExclusiveOr);
  // The pattern gives 0xB6 at this pixel, and 0xB6 ^ 0x3C = 0x8A. The second draw undoes it, since
  // 0x8A ^ 0x3C = 0xB6.
  EXPECT_EQ(at(40, 30), before[30 * 320 + 40] ^ 0x3C);
  drawBlock(40, 30, buffer, 0, DrawAction::ExclusiveOr);
  EXPECT_EQ(vga().videoMemory, before);

  Table<int16_t, 0, 169> slot;
  // Captures the 7x5 area just restored. Drawing it back with exclusive-or combines each pixel
  // with itself, which gives 0 whatever the colour was.
  captureBlock(40, 30, 46, 34, bytesOf(slot, 0, 170), 0);
  drawBlock(40, 30, bytesOf(slot, 0, 170), 0, DrawAction::ExclusiveOr);
  // The scan goes one pixel beyond the block on each side, so a rectangle that is too wide or too
  // tall is caught as well.
  for (int y = 29; y <= 35; ++y)
    for (int x = 39; x <= 47; ++x) {
      const bool inside = x >= 40 && x <= 46 && y >= 30 && y <= 34;
      EXPECT_EQ(at(x, y), inside ? 0 : before[static_cast<size_t>(y * 320 + x)]) << x << "," << y;
    }
}

TEST_F(PicturesTest, DrawAtAStartWordReadsTheBlockThere) {
  // Six filler bytes are three words, which matches the start word 3 below. Reading from word 0
  // would take 0xEEEE as the width.
  const std::string bytes = std::string(6, '\xEE') + solidBlockBytes(3, 3, 44);
  std::vector<uint8_t> buffer(bytes.begin(), bytes.end());
  drawBlock(1, 1, buffer, 3, DrawAction::Copy);
  EXPECT_EQ(at(1, 1), 44);
  EXPECT_EQ(at(3, 3), 44);
  EXPECT_EQ(at(4, 4), 0);
}

TEST_F(PicturesTest, ReadPixelGivesMinusOneOffTheScreen) {
  at(319, 199) = 77;
  at(0, 0) = 12;
  EXPECT_EQ(readPixel(319, 199), 77);
  EXPECT_EQ(readPixel(0, 0), 12);
  // -1 can't be mistaken for a colour, as those are 0..255. Both axes need their own check:
  // (320,0) has the offset 320, which lies inside video memory but belongs to pixel (0,1).
  for (const auto& [x, y] : std::vector<std::pair<int16_t, int16_t>>{
           {320, 0}, {0, -1}, {-1, 0}, {0, 200}, {-32768, 32767}})
    EXPECT_EQ(readPixel(x, y), -1) << x << "," << y;
}

TEST_F(PicturesTest, ReadPixelInTextModeRaises5) {
  setScreenMode(ScreenMode::Text80x25);
  // The wrong mode is an error and not an off-screen answer, even though the coordinates
  // themselves are valid.
  EXPECT_EQ(errorCodeOf([] { readPixel(0, 0); }), 5);
}

TEST_F(PicturesTest, FillBoxIsClippedToTheScreen) {
  // Offset 64000 is where x = 320 on row 199 would land, since 199 * 320 + 320 = 64000. The marker
  // shows a fill that misses the right edge.
  vga().videoMemory[64000] = 1;
  // Corners come in reverse order and the lower right part is off the screen. What remains is
  // 310..319 by 190..199, or 100 pixels.
  fillBox(330, 210, 310, 190, 200);
  int filled = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool inside = x >= 310 && y >= 190;
      EXPECT_EQ(at(x, y), inside ? 200 : 0);
      filled += inside;
    }
  EXPECT_EQ(filled, 100);
  EXPECT_EQ(vga().videoMemory[64000], 1);
  EXPECT_EQ(vga().videoMemory[65535], 0);
  // A box wholly off the screen draws nothing and raises nothing, unlike drawBlock, which refuses
  // a position that is even partly outside.
  EXPECT_EQ(errorCodeOf([] { fillBox(-20, -20, -1, -1, 9); }), 0);
  EXPECT_EQ(at(0, 0), 0);
}

TEST_F(PicturesTest, BoxAndLineDrawTheirPixelsAndLeaveOutWhatIsOffTheScreen) {
  drawBox(78, 48, 239, 149, 23);
  int inked = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool side = ((x == 78 || x == 239) && y >= 48 && y <= 149) ||
                        ((y == 48 || y == 149) && x >= 78 && x <= 239);
      EXPECT_EQ(at(x, y), side ? 23 : 0) << x << "," << y;
      inked += side;
    }
  // Top and bottom have 239 - 78 + 1 = 162 pixels each. The sides have 102 rows, but their corners
  // are already counted, leaving 100 each: 524 in all.
  EXPECT_EQ(inked, 2 * 162 + 2 * 100);
  drawLine(5, -10, 5, 3, 4);
  for (int y = 0; y <= 3; ++y) EXPECT_EQ(at(5, y), 4);
  EXPECT_EQ(at(5, 4), 0);
  // Without clipping, x = 320 on row 10 would be written to (0,11), the pixel checked below.
  drawLine(300, 10, 340, 10, 6);
  EXPECT_EQ(at(319, 10), 6);
  EXPECT_EQ(at(0, 11), 0);  // nothing wrapped onto the next row
}

struct LoadCase {
  const char* name;
  std::string file;  // bytes of intro\frame.bin; empty: no file
  int16_t expectedCode;
  size_t expectedBytes;  // bytes placed at the destination's start
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadImageFile : public MachineTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadImageFile, PlacesTheDataOrRaisesItsCode) {
  const LoadCase& c = GetParam();
  // Creates the folder, so that the case without a file meets a missing file (53) and not a
  // missing folder (76).
  dir.write("intro/other.bin", "");
  if (!c.file.empty()) dir.write("intro/frame.bin", c.file);
  // Counting data runs no higher than 41, so 0xAA marks bytes that were never written.
  std::vector<uint8_t> destination(40, 0xAA);
  // The name is asked for in capitals while the file is stored in small letters; the lookup must
  // ignore case.
  EXPECT_EQ(errorCodeOf([&] { loadImageFile("intro\\FRAME.BIN", destination); }), c.expectedCode);
  for (size_t i = 0; i < destination.size(); ++i)
    EXPECT_EQ(destination[i], i < c.expectedBytes ? static_cast<uint8_t>(i + 1) : 0xAA) << i;
  // The file is closed whatever happened: it can be removed and opened again.
  if (!c.file.empty()) {
    EXPECT_EQ(errorCodeOf([] { closeFile(openRaw("intro\\frame.bin")); }), 0);
  }
}

std::string counting(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>(i + 1);
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadImageFile,
    ::testing::Values(LoadCase{"whole", imageFileBytes(counting(40)), 0, 40},
                      LoadCase{"shorterThanDestination", imageFileBytes(counting(12)), 0, 12},
                      LoadCase{"dataLengthZero", imageFileBytes(""), 0, 0},
                      LoadCase{"bytesAfterTheDataIgnored", imageFileBytes(counting(30), 20), 0, 20},
                      LoadCase{"dataShort", imageFileBytes(counting(9), 30), 54, 9},
                      LoadCase{"headerShort", std::string("\xFD\0\xA0\0", 4), 54, 0},
                      LoadCase{"longerThanDestination", imageFileBytes(counting(41)), 54, 0},
                      LoadCase{"longerThanDestinationAndShort", imageFileBytes(counting(3), 500),
                               54, 0},
                      LoadCase{"missing", "", 53, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MachineTest, LoadImageFileInAMissingFolderRaises76) {
  std::vector<uint8_t> destination(4, 0xAA);
  EXPECT_EQ(errorCodeOf([&] { loadImageFile("nofolder\\x.bin", destination); }), 76);
  EXPECT_EQ(destination, std::vector<uint8_t>(4, 0xAA));
}

TEST_F(PicturesTest, LoadPictureFillsVideoMemoryAsFarAsItsDataLength) {
  paintPattern();
  const auto before = vga().videoMemory;
  dir.write("graphics/none.bin", imageFileBytes(""));
  loadPicture("graphics\\none.bin");
  EXPECT_EQ(vga().videoMemory, before);

  std::string full(64000, '\0');
  // 251 divides neither 320 nor 256, so data displaced by a row or by 256 bytes gives different
  // values.
  for (size_t i = 0; i < full.size(); ++i) full[i] = static_cast<char>(i % 251);
  dir.write("graphics/full.bin", imageFileBytes(full));
  vga().videoMemory[64000] = 0x5A;
  loadPicture("graphics\\full.bin");
  for (size_t i = 0; i < 64000; i += 997) EXPECT_EQ(vga().videoMemory[i], i % 251);
  EXPECT_EQ(vga().videoMemory[63999], 63999 % 251);
  EXPECT_EQ(vga().videoMemory[64000], 0x5A);

  // One byte less than the whole of video memory. Loading isn't limited to the visible 64000
  // bytes, and only the last byte must survive.
  std::string most(65535, '\x21');
  dir.write("graphics/most.bin", imageFileBytes(most));
  vga().videoMemory[65535] = 0x77;
  loadPicture("graphics\\most.bin");
  EXPECT_EQ(vga().videoMemory[0], 0x21);
  EXPECT_EQ(vga().videoMemory[65534], 0x21);
  EXPECT_EQ(vga().videoMemory[65535], 0x77);
}

TEST_F(PicturesTest, VideoMemoryWorkCostsHalfAMicrosecondPerByte) {
  Table<int16_t, 0, 169> slot;
  const ByteBuffer bytes = bytesOf(slot, 0, 170);
  struct Step {
    const char* what;
    std::function<void()> run;
    int64_t expectedUs;
  };
  // Order matters: the capture fills the slot with the 10x10 block that the next two steps draw.
  const std::vector<Step> steps = {
      {"capture 10x10 reads 100 bytes", [&] { captureBlock(0, 0, 9, 9, bytes, 0); }, 50},
      {"copy writes 100", [&] { drawBlock(0, 0, bytes, 0, DrawAction::Copy); }, 50},
      {"exclusive-or reads and writes 100",
       [&] { drawBlock(0, 0, bytes, 0, DrawAction::ExclusiveOr); }, 100},
      {"fillBox of 20x10 writes 200", [] { fillBox(0, 0, 19, 9, 1); }, 100},
      {"clipped fillBox writes what is on the screen", [] { fillBox(310, 190, 400, 400, 1); }, 50},
      {"a line of 40 pixels", [] { drawLine(0, 0, 39, 0, 1); }, 20},
      {"four readPixels on the screen",
       [] {
         // One read costs half a microsecond, which the whole-number clock can't show. Four reads
         // must add up to 2, so halves may not be dropped between calls.
         for (int i = 0; i < 4; ++i) readPixel(1, 1);
       },
       2},
      {"readPixel off the screen reads nothing",
       [] {
         for (int i = 0; i < 4; ++i) readPixel(-1, 1);
       },
       0},
  };
  for (const Step& step : steps) {
    const int64_t start = nowUs();
    step.run();
    EXPECT_EQ(nowUs() - start, step.expectedUs) << step.what;
  }
}

TEST_F(PicturesTest, PictureLoadCostsItsBytesPlusTheFileCalls) {
  dir.write("graphics/full.bin", imageFileBytes(std::string(64000, '\1')));
  const int64_t start = nowUs();
  loadPicture("graphics\\full.bin");
  // open, two reads and a close through DOS, and 64000 bytes of VideoMemory.
  EXPECT_EQ(nowUs() - start, 4 * platform::kFileCallUs + 32000);
}

}  // namespace
