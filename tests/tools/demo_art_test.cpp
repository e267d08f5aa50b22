// The demo set's art is drawn for the display it is seen on: 320x200 at 4:3, where a pixel
// is 5 wide by 6 high, so round things are 6/5 as wide as high in pixels; and the title gives
// the scroller's entry zone a bezel of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/run_blimz.h"
#include "tools/tool_run.h"

using namespace testing_support;

namespace {

constexpr int kWidth = 320, kHeight = 200, kHeaderBytes = 7;

class DemoArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demoDir = new TempDir();
    makeDemoSet(demoDir->path() / "demo");
  }
  static void TearDownTestSuite() {
    delete demoDir;
    demoDir = nullptr;
  }
  static std::vector<uint8_t> picture(const std::string& name) {
    const std::string bytes = readFile(demoDir->path() / "demo" / "graphics" / name);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(kHeaderBytes + kWidth * kHeight)) << name;
    return std::vector<uint8_t>(bytes.begin() + kHeaderBytes, bytes.end());
  }
  static TempDir* demoDir;
};
TempDir* DemoArt::demoDir = nullptr;

uint8_t at(const std::vector<uint8_t>& p, int x, int y) {
  return p[static_cast<size_t>(y * kWidth + x)];
}

// How far a shape reaches from its centre to the left and upwards: pixels until one that
// `inShape` refuses.
struct Reach {
  int across, up;
};
template <typename InShape>
Reach reachFrom(const std::vector<uint8_t>& p, int cx, int cy, InShape inShape) {
  Reach r{0, 0};
  while (cx - r.across - 1 >= 0 && inShape(at(p, cx - r.across - 1, cy))) ++r.across;
  while (cy - r.up - 1 >= 0 && inShape(at(p, cx, cy - r.up - 1))) ++r.up;
  return r;
}

// On the 4:3 display the shape is round: its reach across, in display units (5 a pixel),
// matches its reach up (6 a pixel) within a pixel's rounding.
void expectRoundOnTheDisplay(const Reach& r, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_GT(r.up, 5);
  const double ratio = (r.across * 5.0) / (r.up * 6.0);
  EXPECT_NEAR(ratio, 1.0, 0.08) << r.across << " across, " << r.up << " up";
}

TEST_F(DemoArt, TheMoonIsRoundOnTheDisplay) {
  const auto title = picture("blimztit.bin");
  // The moon's shades are entries 218..223 of the title palette.
  expectRoundOnTheDisplay(reachFrom(title, 284, 20, [](uint8_t c) { return c >= 218 && c <= 223; }),
                          "moon");
}

TEST_F(DemoArt, TheTapeReelsAreRoundOnTheDisplay) {
  const auto recording = picture("recmenu.bin");
  const uint8_t deck = at(recording, 75, 45);  // the recorder's face behind the reels
  for (int cx : {115, 205})
    expectRoundOnTheDisplay(reachFrom(recording, cx, 72, [deck](uint8_t c) { return c != deck; }),
                            cx == 115 ? "left reel" : "right reel");
}

TEST_F(DemoArt, TheScrollersEntryZoneHasABezelAboveAndBelowButNotInTheStrip) {
  const auto title = picture("blimztit.bin");
  const auto isBezel = [](uint8_t c) { return c >= 244 && c <= 246; };
  for (int x = 300; x <= 319; ++x) {
    for (int y : {176, 177, 178, 179, 197, 198, 199})
      EXPECT_TRUE(isBezel(at(title, x, y))) << x << "," << y;
    // The strip moves: its rows hold nothing of the bezel, and the entry zone starts empty.
    for (int y = 180; y <= 196; ++y) EXPECT_EQ(at(title, x, y), 0) << x << "," << y;
  }
  // Left of the zone the strip's frame is the plain metal rule.
  for (int y : {178, 179, 197, 198}) EXPECT_FALSE(isBezel(at(title, 200, y))) << y;
}

}  // namespace
