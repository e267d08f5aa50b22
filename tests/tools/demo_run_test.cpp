// Headless runs of the front end on the demo set: each screen shows the demo's data.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/run_blimz.h"
#include "tools/tool_run.h"

namespace {

using testing_support::readFile;
using testing_support::TempDir;

constexpr int kFrameX = 79, kFrameY = 49, kFrameWidth = 160, kFrameHeight = 100;

class DemoRun : public testing::Test {
 protected:
  void SetUp() override { testing_support::makeDemoSet(demo()); }
  std::filesystem::path demo() const { return dir_.path() / "demo"; }

  // The number of the intro frame shown in the frame box, 0 when it is none of them.
  int frameShown(const std::vector<uint8_t>& screen) const {
    for (int frame = 1;; ++frame) {
      char name[32];
      std::snprintf(name, sizeof name, "intro/intro%03d.zfr", frame);
      if (!std::filesystem::exists(demo() / name)) return 0;
      const std::string file = readFile(demo() / name);
      bool same = true;
      for (int y = 0; y < kFrameHeight && same; ++y)
        for (int x = 0; x < kFrameWidth && same; ++x)
          same = screen[static_cast<size_t>((kFrameY + y) * 320 + kFrameX + x)] ==
                 static_cast<uint8_t>(file[static_cast<size_t>(11 + y * kFrameWidth + x)]);
      if (same) return frame;
    }
  }

 private:
  TempDir dir_;
};

TEST_F(DemoRun, IntroPlaysTheDemoFramesInOrderInItsPalette) {
  TempDir work;
  const auto early = work.path() / "early.json";
  const auto run = testing_support::runBlimz(
      demo(), {}, "3000 dump " + early.string() + "\n3300 end\n");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const auto first = nlohmann::json::parse(readFile(early));
  for (const auto* dump : {&first, &run.dump}) {
    EXPECT_EQ((*dump)["screen"]["mode"], "Graphics320x200");
    const std::string palette = readFile(demo() / "intro/intro.pl2");
    for (int i = 0; i < 256; ++i)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ((*dump)["palette"][i][c], static_cast<uint8_t>(palette[static_cast<size_t>(3 * i + c)])) << i;
  }
  const auto screen = testing_support::videoMemory(run.dump);
  EXPECT_EQ(screen[48 * 320 + 78], 23);   // the frame box
  EXPECT_EQ(screen[149 * 320 + 239], 23);
  int captionPixels = 0;
  for (int i = 0; i < 16 * 320; ++i) captionPixels += screen[static_cast<size_t>(i)] == 23;
  EXPECT_GT(captionPixels, 100);
  // 300 ms later the animation has moved on by a few frames.
  const int before = frameShown(testing_support::videoMemory(first)), after = frameShown(screen);
  ASSERT_GT(before, 0);
  ASSERT_GT(after, 0);
  EXPECT_NE(before, after);
  EXPECT_LT((after - before + 32) % 32, 16);
}

}  // namespace
