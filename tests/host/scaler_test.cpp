// The window's scalers: where each scaling puts the picture, and how tall each source row is
// shown (the same for every row, apart from one blended row at sharp's edges).
#include "host/window/scaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/window/presenter.h"

namespace {

using host::Scaling;

struct WindowCase {
  int width, height;
};

const WindowCase kWindows[] = {{640, 400}, {960, 720}, {1440, 1080}, {1001, 777},
                               {333, 251}, {641, 401}, {1920, 1080}};
const Scaling kScalings[] = {Scaling::Sharp, Scaling::Integer, Scaling::Nearest};

std::string nameOf(Scaling s) {
  return s == Scaling::Sharp ? "sharp" : s == Scaling::Integer ? "integer" : "nearest";
}

// How much of each source pixel the target shows, in kWeightOne units, and how many target
// pixels blend source pixel r with r + 1.
struct Coverage {
  std::vector<int> shown;
  std::vector<int> blendedEdges;
};

Coverage coverageOf(const host::AxisMap& map, int sourceLength) {
  Coverage c{std::vector<int>(sourceLength, 0), std::vector<int>(sourceLength, 0)};
  for (size_t d = 0; d < map.first.size(); ++d) {
    const int first = map.first[d], w = map.nextWeight[d];
    c.shown[first] += host::kWeightOne - w;
    if (w) {
      c.shown[first + 1] += w;
      ++c.blendedEdges[first];
    }
  }
  return c;
}

// Every source row and column of 320x200 (and of the 720x400 text picture), for every window.
TEST(Scaler, EverySourcePixelIsShownAtTheSameSize) {
  for (const auto& window : kWindows) {
    for (Scaling scaling : kScalings) {
      for (const auto& [sw, sh] : {std::pair{320, 200}, std::pair{720, 400}}) {
        const host::Layout layout =
            host::layoutPicture(sw, sh, 4.0 / 3.0, window.width, window.height, scaling);
        const std::string where = std::to_string(window.width) + "x" +
                                  std::to_string(window.height) + " " + nameOf(scaling) + " from " +
                                  std::to_string(sw) + "x" + std::to_string(sh);
        ASSERT_GE(layout.target.x, 0) << where;
        ASSERT_GE(layout.target.y, 0) << where;
        ASSERT_LE(layout.target.x + layout.target.w, window.width) << where;
        ASSERT_LE(layout.target.y + layout.target.h, window.height) << where;
        for (const auto& [source, target] :
             {std::pair{sw, layout.target.w}, std::pair{sh, layout.target.h}}) {
          const Coverage c = coverageOf(host::mapAxis(source, target, layout.filter), source);
          const double each = double(target) / source * host::kWeightOne;
          for (int r = 0; r < source; ++r) {
            switch (scaling) {
              case Scaling::Sharp:
                // Area weights: each pixel's share is the same to the rounding of two blended rows
                // (a window smaller than the picture drops detail; only its blending is checked).
                if (target >= source) {
                  EXPECT_LE(std::fabs(c.shown[r] - each), 1.0) << where << " source " << r;
                }
                EXPECT_LE(c.blendedEdges[r], 1) << where << " source " << r;
                break;
              case Scaling::Integer:
                if (window.width >= sw && window.height >= sh) {
                  EXPECT_EQ(c.shown[r] % host::kWeightOne, 0) << where << " source " << r;
                  EXPECT_EQ(c.shown[r], target / source * host::kWeightOne)
                      << where << " source " << r;
                  EXPECT_EQ(target % source, 0) << where;
                } else {
                  // Shrunk to fit as sharp shrinks: down to half size, no source row or
                  // column (a letter's stroke) is dropped.
                  EXPECT_EQ(layout.filter, Scaling::Sharp) << where;
                  if (2 * target >= source) {
                    EXPECT_GT(c.shown[r], 0) << where << " source " << r;
                  }
                }
                break;
              case Scaling::Nearest:
                // Today's scaling: whole rows, one more or less than the average.
                EXPECT_LE(std::fabs(c.shown[r] - each), host::kWeightOne)
                    << where << " source " << r;
                break;
            }
            if (layout.filter != Scaling::Sharp) {
              EXPECT_EQ(c.blendedEdges[r], 0) << where;
            }
          }
        }
      }
    }
  }
}

struct LayoutCase {
  int windowWidth, windowHeight;
  double shownRatio;
  Scaling scaling;
  host::Rect target;
  int factorX, factorY;
};

// The figures of the window sizes players meet: the default 960x720, --scale 2 with and
// without aspect correction, full screen at 1080 lines.
TEST(Scaler, LayoutsOfCommonWindows) {
  const LayoutCase cases[] = {
      {640, 400, 1.6, Scaling::Sharp, {0, 0, 640, 400}, 2, 2},
      {640, 400, 1.6, Scaling::Integer, {0, 0, 640, 400}, 2, 2},
      {960, 720, 4.0 / 3, Scaling::Sharp, {0, 0, 960, 720}, 3, 3},
      {960, 720, 4.0 / 3, Scaling::Nearest, {0, 0, 960, 720}, 3, 3},
      // 3x3 is the closest to 4:3 that fits: 3x4 would need 800 lines.
      {960, 720, 4.0 / 3, Scaling::Integer, {0, 60, 960, 600}, 3, 3},
      {1440, 1080, 4.0 / 3, Scaling::Sharp, {0, 0, 1440, 1080}, 4, 5},
      {1440, 1080, 4.0 / 3, Scaling::Integer, {80, 40, 1280, 1000}, 4, 5},
      {1920, 1200, 4.0 / 3, Scaling::Integer, {160, 0, 1600, 1200}, 5, 6},
      {1920, 1080, 4.0 / 3, Scaling::Sharp, {240, 0, 1440, 1080}, 4, 5},
      // A window too small for whole factors is fitted.
      {300, 200, 4.0 / 3, Scaling::Integer, {17, 0, 266, 200}, 1, 1},
  };
  for (const LayoutCase& c : cases) {
    const host::Layout l =
        host::layoutPicture(320, 200, c.shownRatio, c.windowWidth, c.windowHeight, c.scaling);
    const std::string where = std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight) +
                              " " + nameOf(c.scaling);
    EXPECT_EQ(l.target.x, c.target.x) << where;
    EXPECT_EQ(l.target.y, c.target.y) << where;
    EXPECT_EQ(l.target.w, c.target.w) << where;
    EXPECT_EQ(l.target.h, c.target.h) << where;
    EXPECT_EQ(l.factorX, c.factorX) << where;
    EXPECT_EQ(l.factorY, c.factorY) << where;
  }
}

// Without aspect correction the text screens (720x400 in nine-dot cells) fill the window as
// the 320x200 screens do: at --scale 2, 640x400, not 640x356 letterboxed.
TEST(Scaler, WithoutAspectCorrectionTextFillsWhatGraphicsFill) {
  host::FrameImage text, graphics;
  text.width = 720, text.height = 400;
  graphics.width = 320, graphics.height = 200;
  for (const WindowCase window :
       {WindowCase{640, 400}, WindowCase{960, 600}, WindowCase{1001, 777}})
    for (const Scaling scaling : {Scaling::Sharp, Scaling::Nearest}) {
      const host::Layout t = host::layoutPicture(720, 400, host::shownRatioOf(text, false),
                                                 window.width, window.height, scaling);
      const host::Layout g = host::layoutPicture(320, 200, host::shownRatioOf(graphics, false),
                                                 window.width, window.height, scaling);
      const std::string where = std::to_string(window.width) + "x" + std::to_string(window.height);
      EXPECT_EQ(t.target.w, g.target.w) << where;
      EXPECT_EQ(t.target.h, g.target.h) << where;
      EXPECT_EQ(t.target.y, g.target.y) << where;
    }
  EXPECT_DOUBLE_EQ(host::shownRatioOf(text, true), 4.0 / 3.0);
}

// At 960x720 nearest rows alternate between 3 and 4 pixels; sharp shows 3.6 for each.
TEST(Scaler, SharpEvensOutWhatNearestAlternates) {
  const Coverage nearest = coverageOf(host::mapAxis(200, 720, Scaling::Nearest), 200);
  const Coverage sharp = coverageOf(host::mapAxis(200, 720, Scaling::Sharp), 200);
  int fours = 0;
  for (int r = 0; r < 200; ++r) fours += nearest.shown[r] == 4 * host::kWeightOne;
  EXPECT_EQ(fours, 120);
  for (int r = 0; r < 200; ++r) EXPECT_NEAR(sharp.shown[r], 3.6 * host::kWeightOne, 1.0) << r;
}

TEST(Scaler, BlendMixesEachChannel) {
  EXPECT_EQ(host::blendXrgb(0x000000, 0xFFFFFF, 0), 0x000000u);
  EXPECT_EQ(host::blendXrgb(0x000000, 0xFFFFFF, host::kWeightOne), 0xFFFFFFu);
  EXPECT_EQ(host::blendXrgb(0xFF0000, 0x0000FF, 128), 0x7F007Fu);
  EXPECT_EQ(host::blendXrgb(0x204060, 0x204060, 77), 0x204060u);
}

}  // namespace
