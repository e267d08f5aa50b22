// The video calls: the VideoMemory view touches the bytes it names, row by row one screen row
// apart, and charges them itself; a span outside VideoMemory is refused. The DAC's 6-bit levels
// become 8 bits one way for every picture.
#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"
#include "platform/platform.h"
#include "support/device_fixture.h"

namespace {

using testing_support::DeviceTest;

class VideoMemoryView : public DeviceTest {
 protected:
  // Machine time a call took, in video bytes (two a microsecond). Every call here charges an
  // even number, so the clock's carried half microsecond cannot change the figure.
  template <typename F>
  int64_t videoBytesOf(F&& call) {
    const int64_t before = platform::machine().clock().nowUs();
    call();
    return (platform::machine().clock().nowUs() - before) * platform::kVideoBytesPerUs;
  }
  static uint8_t at(int x, int y) { return vgaAdapter().videoMemory[y * 320 + x]; }
};

TEST_F(VideoMemoryView, FillCoversItsRectangleAndChargesEachByte) {
  EXPECT_EQ(videoBytesOf([] { videoMemory().fill(10 * 320 + 5, 7, 4, 3); }), 12);
  for (int y = 9; y <= 13; ++y)
    for (int x = 4; x <= 9; ++x)
      EXPECT_EQ(at(x, y), (y >= 10 && y <= 12 && x >= 5 && x <= 8) ? 7 : 0) << x << "," << y;
}

TEST_F(VideoMemoryView, CopyInAndOutPackRowsAndChargeEachByte) {
  const std::vector<uint8_t> block = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(videoBytesOf([&] { videoMemory().copyIn(320 + 1, block.data(), 3, 2); }), 6);
  EXPECT_EQ(at(1, 1), 1);
  EXPECT_EQ(at(3, 1), 3);
  EXPECT_EQ(at(1, 2), 4);
  EXPECT_EQ(at(3, 2), 6);
  EXPECT_EQ(at(4, 1), 0);
  std::vector<uint8_t> back(6);
  EXPECT_EQ(videoBytesOf([&] { videoMemory().copyOut(320 + 1, back.data(), 3, 2); }), 6);
  EXPECT_EQ(back, block);
}

TEST_F(VideoMemoryView, ExclusiveOrReadsAndWritesSoChargesTwice) {
  const std::vector<uint8_t> ones = {0xFF, 0x0F};
  videoMemory().fill(0, 0x33, 2);
  EXPECT_EQ(videoBytesOf([&] { videoMemory().exclusiveOr(0, ones.data(), 2); }), 4);
  EXPECT_EQ(at(0, 0), 0xCC);
  EXPECT_EQ(at(1, 0), 0x3C);
}

TEST_F(VideoMemoryView, ASpanPastTheEndIsSubscriptOutOfRange) {
  const std::vector<uint8_t> bytes(2);
  EXPECT_NO_THROW(videoMemory().fill(65534, 1, 2));
  EXPECT_EQ(testing_support::errorCodeOf([&] { videoMemory().copyIn(65535, bytes.data(), 2); }), 9);
  EXPECT_EQ(testing_support::errorCodeOf([] { videoMemory().fill(65000, 1, 10, 3); }), 9);
}

// Each 8-bit level is the largest e with e * 63 <= v * 255: a characterisation, not the formula.
TEST(DacLevels, AllSixtyFourAgainstTheirDefinition) {
  for (int v = 0; v < 64; ++v) {
    const int e = platform::eightBits(static_cast<uint8_t>(v));
    EXPECT_LE(e * 63, v * 255) << v;
    EXPECT_GT((e + 1) * 63, v * 255) << v;
  }
  EXPECT_EQ(platform::eightBits(0), 0);
  EXPECT_EQ(platform::eightBits(63), 255);
  // Only the low six bits are the DAC's.
  EXPECT_EQ(platform::eightBits(0x40 | 21), platform::eightBits(21));
}

}  // namespace
