// The intro: intro\intro.pl2 and the frames intro\intro001.zfr ... of an airship flying
// into the sunset. Every moving part repeats after kFrames frames (cloud layers move a
// whole tile, the airship bobs one full wave, the propeller turns whole quarters), so the
// endless cycle shows no seam.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "blimztool/mkdemo.h"
#include "blimztool/random.h"

namespace blimztool {

namespace {

// Must stay a multiple of 4 for the propeller, and both tile widths must be multiples of it, since
// the steps below are integer divisions. With 30 frames, the far layer would move 2 pixels a
// frame, 60 of its 64, and jump when the cycle restarts.
constexpr int kFrames = 32;

// Intro palette layout.
constexpr uint8_t kBlack = 0;
// Each ramp takes a run of entries from its first index, so the sky fills 32..63 and the sun
// 64..71. A ramp that grows must not reach the start of the next one, or the two would share
// colours.
constexpr uint8_t kSky = 32, kSkyShades = 32;
constexpr uint8_t kSun = 64, kSunShades = 8;
constexpr uint8_t kFarCloud = 72, kFarCloudShades = 4;
constexpr uint8_t kNearCloud = 76, kNearCloudShades = 6;
constexpr uint8_t kSea = 84, kSeaShades = 12;
constexpr uint8_t kGlint = 96;
constexpr uint8_t kHull = 100, kHullShades = 10;
constexpr uint8_t kFin = 110, kGondola = 111, kWindow = 112, kPropeller = 113;

constexpr int kHorizon = 72;                                     // first row of the sea
constexpr int kFarTile = 64, kFarStep = kFarTile / kFrames;      // 2 pixels a frame
constexpr int kNearTile = 160, kNearStep = kNearTile / kFrames;  // 5 pixels a frame
constexpr int kSunX = 112, kSunRadius = 17;

// Blends per channel and rounds to nearest; t outside 0..1 gives the nearer end colour. A channel
// from 10 to 56 at t = 1/9 gives 15.1, stored as 15.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
  auto channel = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0)));
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// Both end colours are part of the ramp, so count must be at least 2: the step divides by count -
// 1.
void fillRamp(Palette& p, int first, int count, const Rgb& from, const Rgb& to) {
  for (int i = 0; i < count; ++i)
    p[static_cast<size_t>(first) + static_cast<size_t>(i)] = mix(from, to, i / double(count - 1));
}

Palette introPalette() {
  Palette p{};
  p[kBlack] = {0, 0, 0};
  p[kCaptionColour] = {63, 58, 34};  // captions and the frame box, warm white on black
  // Dusk: deep violet overhead to orange at the horizon.
  for (int i = 0; i < kSkyShades; ++i) {
    // The two blends meet in the same colour at t = 0.6, so the sky has no visible break there:
    // shade 18 (t = 0.58) still uses the first, shade 19 (t = 0.61) the second.
    const double t = i / double(kSkyShades - 1);
    p[kSky + i] = t < 0.6 ? mix({6, 4, 20}, {38, 14, 30}, t / 0.6)
                          : mix({38, 14, 30}, {63, 36, 12}, (t - 0.6) / 0.4);
  }
  fillRamp(p, kSun, kSunShades, {63, 30, 8}, {63, 62, 40});
  fillRamp(p, kFarCloud, kFarCloudShades, {30, 12, 26}, {48, 24, 28});
  fillRamp(p, kNearCloud, kNearCloudShades, {20, 8, 20}, {63, 40, 30});
  fillRamp(p, kSea, kSeaShades, {40, 20, 20}, {4, 4, 14});
  p[kGlint] = {63, 48, 24};
  fillRamp(p, kHull, kHullShades, {10, 8, 14}, {56, 50, 48});
  p[kFin] = {44, 10, 10}, p[kGondola] = {22, 14, 10}, p[kWindow] = {63, 58, 30};
  p[kPropeller] = {40, 40, 44};
  return p;
}

uint8_t skyAt(int x, int y) {
  // Row 0 gives shade 0 and the last sky row shade 31. Row 50 gives 21.83, so the dither chooses
  // between shades 21 and 22 pixel by pixel.
  const double shade = y * (kSkyShades - 1) / double(kHorizon - 1);
  const int base = static_cast<int>(shade);
  return static_cast<uint8_t>(
      kSky + std::min(kSkyShades - 1, base + (ditherAbove(x, y, shade - base) ? 1 : 0)));
}

// Centre and radii in pixels; x counts within the tile, y is a row of the frame.
struct Puff {
  double x, y, rx, ry;
};

// Cloud puffs of one layer laid out over one tile; drawn at every tile repeat.
std::vector<Puff> cloudLayer(uint32_t seed, int tile, int count, double top, double bottom,
                             double size) {
  // The seed fixes the layout, and the numbers are drawn in the order x, y, radius; a changed
  // order would give other clouds.
  Random random(seed);
  std::vector<Puff> puffs;
  for (int i = 0; i < count; ++i) {
    const double x = random.below(tile), y = top + random.unit() * (bottom - top);
    const double rx = size * (0.6 + 0.6 * random.unit());
    puffs.push_back({x, y, rx, rx * 0.42});
  }
  return puffs;
}

void drawClouds(Canvas& c, const std::vector<Puff>& puffs, int tile, int shift, uint8_t first,
                int shades) {
  // The copy at -1 lets a puff centred left of the frame reach into it, and the copies past the
  // right edge fill the space that opens as shift moves the layer left.
  for (int repeat = -1; repeat <= kFrameWidth / tile + 1; ++repeat)
    for (const Puff& puff : puffs)
      c.fillEllipse(
          puff.x + repeat * tile - shift, puff.y, puff.rx, puff.ry,
          [&](int x, int y, double, double ny) {
            // Lit from below by the sun.
            const double light = std::clamp(0.5 + 0.5 * ny, 0.0, 0.999);
            // Light stops at 0.999 so that base stays a valid shade: with 6 shades the level is at
            // most 5.994. The min below catches the dither's extra step.
            const double level = light * shades;
            const int base = static_cast<int>(level);
            return static_cast<uint8_t>(
                first + std::min(shades - 1, base + (ditherAbove(x, y, level - base) ? 1 : 0)));
          });
}

void drawSunAndSea(Canvas& c, int frame) {
  // The disc's centre lies two rows below the horizon, so it must be drawn before the sea, which
  // then covers its lower part.
  c.fillDisc(kSunX, kHorizon + 2, kSunRadius, [](int, int, double, double ny) {
    return static_cast<uint8_t>(
        kSun + std::clamp(static_cast<int>((1 + ny) * kSunShades / 2), 0, kSunShades - 1));
  });
  for (int y = kHorizon; y < kFrameHeight; ++y) {
    const double shade = (y - kHorizon) * (kSeaShades - 1) / double(kFrameHeight - 1 - kHorizon);
    const int base = static_cast<int>(shade);
    for (int x = 0; x < kFrameWidth; ++x)
      c.set(x, y,
            static_cast<uint8_t>(
                kSea + std::min(kSeaShades - 1, base + (ditherAbove(x, y, shade - base) ? 1 : 0))));
    // The sun's path on the water: short glints drifting one pixel a frame.
    const int depth = y - kHorizon;
    // The path widens towards the viewer: 4 pixels to each side at the horizon, 14 at a depth of
    // 20 rows.
    const int halfWidth = 4 + depth / 2;
    // Of every 32 values of the sum, 5 to 7 light a pixel, depending on the row. At x = 112, y =
    // 72 the sum leaves 24 in frame 0, so that pixel glints in frames 8 to 12. As frame only
    // enters modulo kFrames, the pattern closes with the cycle.
    for (int x = kSunX - halfWidth; x <= kSunX + halfWidth; ++x)
      if ((x * 7 + y * 13 + frame) % kFrames < 5 + (y % 3)) c.set(x, y, kGlint);
  }
}

void drawAirship(Canvas& c, double cx, double cy, int frame) {
  const double rx = 34, ry = 10;
  // Drawn before the hull, which covers the fin's front edge.
  c.fillPolygon({{cx - rx * 0.8, cy - 2},
                 {cx - rx * 1.1, cy - ry * 1.3},
                 {cx - rx * 0.95, cy},
                 {cx - rx * 1.1, cy + ry * 1.3},
                 {cx - rx * 0.8, cy + 2}},
                kFin);
  c.fillEllipse(cx, cy, rx, ry, [](int x, int y, double nx, double ny) {
    const double light = std::clamp(0.55 - 0.5 * ny + 0.2 * nx, 0.0, 0.999);  // lit from ahead
    const double level = light * kHullShades;
    const int base = static_cast<int>(level);
    return static_cast<uint8_t>(
        kHull + std::min(kHullShades - 1, base + (ditherAbove(x, y, level - base) ? 1 : 0)));
  });
  // Seams of the hull. At 0.6 of the half length the ellipse is 0.8 of its half height, so the
  // outermost seams end about at the outline.
  for (int x = static_cast<int>(cx - rx * 0.6); x <= static_cast<int>(cx + rx * 0.6); x += 6)
    c.vline(x, static_cast<int>(cy - ry * 0.8), static_cast<int>(cy + ry * 0.8), kHull + 1);
  const int gx = static_cast<int>(cx - 9), gy = static_cast<int>(cy + ry);
  c.fillRect(gx, gy, gx + 16, gy + 4, kGondola);
  for (int x = gx + 2; x < gx + 15; x += 3) c.set(x, gy + 2, kWindow);
  // The propeller behind the gondola, a quarter turn every few frames.
  const int px = gx - 3, py = gy + 2;
  c.vline(px + 1, py - 1, py + 1, kGondola);
  // Four blade positions: upright, tilted, foreshortened to three pixels, and tilted the other
  // way.
  switch (frame % 4) {
    case 0:
      c.vline(px, py - 4, py + 4, kPropeller);
      break;
    case 1:
      c.line(px - 1, py - 3, px + 1, py + 3, kPropeller);
      break;
    case 2:
      c.set(px, py, kPropeller);
      c.set(px, py - 1, kPropeller);
      c.set(px, py + 1, kPropeller);
      break;
    default:
      c.line(px - 1, py + 3, px + 1, py - 3, kPropeller);
      break;
  }
}

Canvas introFrame(int frame) {
  // Built once and shared by all frames, which differ only in the shift they pass to drawClouds.
  static const std::vector<Puff> kFar = cloudLayer(0xc10d, kFarTile, 5, 30, 60, 11);
  static const std::vector<Puff> kNear = cloudLayer(0xfeed, kNearTile, 7, 6, 40, 16);
  Canvas c(kFrameWidth, kFrameHeight);
  // Sky and sea together cover the whole canvas; everything else is painted over them from back to
  // front.
  for (int y = 0; y < kHorizon; ++y)
    for (int x = 0; x < kFrameWidth; ++x) c.set(x, y, skyAt(x, y));
  drawClouds(c, kFar, kFarTile, frame * kFarStep, kFarCloud, kFarCloudShades);
  drawSunAndSea(c, frame);
  // One full sine wave over the cycle: the airship's centre is at row 46 in frame 0, 49 in frame 8
  // and 43 in frame 24.
  const double bob = std::sin(2 * std::numbers::pi * frame / kFrames);
  drawAirship(c, 86, 46 + 3 * bob, frame);
  // Last, so that the near clouds pass in front of the airship.
  drawClouds(c, kNear, kNearTile, frame * kNearStep, kNearCloud, kNearCloudShades);
  return c;
}

}  // namespace

void writeIntroFrames(const std::filesystem::path& dir) {
  writeGameFile(dir, kIntroPalette, paletteFileBytes(introPalette()));
  for (int frame = 0; frame < kFrames; ++frame) {
    const Canvas picture = introFrame(frame);
    // File names count from 1, while the motion counts from frame 0.
    writeGameFile(dir, introFrameName(frame + 1),
                  imageFileBytes(0, imageBlockBytes(kFrameWidth, kFrameHeight, picture.pixels())));
  }
}

}  // namespace blimztool
