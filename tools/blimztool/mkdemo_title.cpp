// The title screen: graphics\blimztit.pal and graphics\blimztit.bin, a night sky with an
// airship and the game's name in chrome lettering, with the menu label band and the
// scroller strip kept plain for the texts the main menu draws there.
#include <algorithm>
#include <array>
#include <cmath>

#include "blimztool/mkdemo.h"
#include "blimztool/random.h"
#include "blimztool/text_renderer.h"

namespace blimztool {

namespace {

// Title palette layout (entries not listed keep the standard VGA colours).
constexpr uint8_t kBlack = 0;
constexpr uint8_t kSky = 128, kSkyShades = 64;
constexpr uint8_t kStar = 192, kStarShades = 8;
constexpr uint8_t kChrome = 200, kChromeShades = 16;
constexpr uint8_t kOutline = 216, kShadow = 217;
constexpr uint8_t kMoon = 218, kMoonShades = 6;
constexpr uint8_t kHull = 224, kHullShades = 12;
constexpr uint8_t kFin = 236, kFinLight = 237, kGondola = 238, kWindow = 239;
constexpr uint8_t kHillFar = 240, kHillNear = 241, kHillDark = 242, kLight = 243;
constexpr uint8_t kBezelDark = 244, kBezel = 245, kBezelLight = 246;
constexpr uint8_t kMetal = 248, kMetalShades = 8;

constexpr int kSkyBottom = 177;
constexpr int kFrameTop = 178, kFrameBottom = 197;

Rgb mix(const Rgb& a, const Rgb& b, double t) {
  auto channel = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0)));
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// Piecewise-linear colour along t in [0, 1] through evenly spaced keys.
Rgb ramp(const std::vector<Rgb>& keys, double t) {
  const double at = std::clamp(t, 0.0, 1.0) * static_cast<double>(keys.size() - 1);
  const size_t i = std::min(static_cast<size_t>(at), keys.size() - 2);
  return mix(keys[i], keys[i + 1], at - static_cast<double>(i));
}

void fillRamp(Palette& p, uint8_t first, int count, const std::vector<Rgb>& keys) {
  for (int i = 0; i < count; ++i) p[first + i] = ramp(keys, i / static_cast<double>(count - 1));
}

// The font's own colours stay as the standard palette has them; their bit-1 partners,
// which the menu's marker column flips them to, form an ice-blue copy of the gradient.
void setFontColours(Palette& p) {
  const std::vector<std::pair<uint8_t, Rgb>> flipped{
      {15, {63, 63, 63}}, {14, {50, 63, 63}}, {67, {36, 58, 63}}, {43, {20, 50, 63}},
      {42, {10, 40, 63}}, {6, {4, 28, 56}},   {115, {0, 8, 30}}};
  for (const auto& [colour, partner] : flipped) p[colour ^ kMarkerColour] = partner;
  p[kMarkerColour] = {2, 2, 14};  // behind flipped text: the label bar and the scroller
}

Palette titlePalette() {
  Palette p = defaultVgaPalette();
  p[kBlack] = {0, 0, 0};
  setFontColours(p);
  fillRamp(p, kSky, kSkyShades, {{0, 0, 6}, {4, 2, 18}, {14, 5, 26}, {34, 12, 28}, {50, 22, 24}});
  fillRamp(p, kStar, kStarShades, {{20, 20, 30}, {63, 63, 63}});
  fillRamp(p, kChrome, kChromeShades,
           {{18, 34, 60}, {44, 56, 63}, {63, 63, 63}, {22, 12, 6}, {44, 24, 8}, {63, 46, 14}});
  p[kOutline] = {3, 0, 10};
  p[kShadow] = {0, 0, 3};
  fillRamp(p, kMoon, kMoonShades, {{40, 38, 30}, {63, 62, 52}});
  fillRamp(p, kHull, kHullShades, {{8, 10, 16}, {30, 32, 40}, {58, 58, 63}});
  p[kFin] = {40, 6, 8}, p[kFinLight] = {58, 18, 14}, p[kGondola] = {24, 16, 10};
  p[kWindow] = {63, 56, 24};
  p[kHillFar] = {16, 6, 22}, p[kHillNear] = {9, 3, 14}, p[kHillDark] = {4, 1, 7};
  p[kLight] = {63, 50, 22};
  p[kBezelDark] = {30, 12, 2}, p[kBezel] = {56, 30, 6}, p[kBezelLight] = {63, 52, 24};
  fillRamp(p, kMetal, kMetalShades, {{10, 10, 16}, {30, 30, 40}, {58, 58, 63}});
  return p;
}

uint8_t skyAt(int x, int y) {
  const double shade = y * (kSkyShades - 1) / static_cast<double>(kSkyBottom);
  const int base = static_cast<int>(shade);
  const bool up = ditherAbove(x, y, shade - base);
  return static_cast<uint8_t>(kSky + std::min(kSkyShades - 1, base + (up ? 1 : 0)));
}

void drawSky(Canvas& c) {
  for (int y = 0; y <= kSkyBottom; ++y)
    for (int x = 0; x < kScreenWidth; ++x) c.set(x, y, skyAt(x, y));
  Random random(0x5eed);
  for (int i = 0; i < 140; ++i) {
    const int x = random.below(kScreenWidth), y = random.below(150);
    const int shade = random.below(kStarShades);
    c.set(x, y, static_cast<uint8_t>(kStar + shade * (150 - y) / 150));
    if (shade == kStarShades - 1 && y > 2) {  // the brightest ones twinkle with a cross
      c.set(x - 1, y, kStar + 2), c.set(x + 1, y, kStar + 2);
      c.set(x, y - 1, kStar + 2), c.set(x, y + 1, kStar + 2);
    }
  }
}

void drawMoon(Canvas& c) {
  c.fillDisc(284, 20, 14, [](int, int, double nx, double ny) {
    const double light = std::clamp(0.75 - 0.45 * nx - 0.35 * ny, 0.0, 0.999);
    return static_cast<uint8_t>(kMoon + static_cast<int>(light * kMoonShades));
  });
  for (auto [x, y, r] : {std::tuple{280, 16, 3}, {289, 24, 2}, {286, 13, 2}})
    c.fillDisc(x, y, r, [](int, int, double, double) { return kMoon + 1; });
}

// An airship: a shaded hull, tail fins, a gondola with lit windows.
void drawAirship(Canvas& c, double cx, double cy, double length) {
  const double rx = length / 2, ry = length / 6.5;
  c.fillPolygon({{cx - rx * 0.78, cy - ry * 0.2},
                 {cx - rx * 1.12, cy - ry * 1.35},
                 {cx - rx * 0.98, cy - ry * 0.1},
                 {cx - rx * 1.12, cy + ry * 1.35},
                 {cx - rx * 0.78, cy + ry * 0.2}},
                kFin);
  c.fillEllipse(cx, cy, rx, ry, [](int, int, double nx, double ny) {
    const double light = std::clamp(0.62 - 0.55 * ny - 0.15 * nx, 0.0, 0.999);
    return static_cast<uint8_t>(kHull + static_cast<int>(light * kHullShades));
  });
  c.hline(static_cast<int>(cx - rx * 0.65), static_cast<int>(cx + rx * 0.6), static_cast<int>(cy),
          kFinLight);
  const int gx = static_cast<int>(cx - rx * 0.15), gy = static_cast<int>(cy + ry + 1);
  const int gw = static_cast<int>(rx * 0.5);
  c.fillRect(gx, gy, gx + gw, gy + 3, kGondola);
  for (int x = gx + 2; x < gx + gw - 1; x += 3) c.set(x, gy + 1, kWindow);
  c.line(gx, gy, gx + 2, gy - 1, kGondola);
  c.line(gx + gw, gy, gx + gw - 2, gy - 1, kGondola);
}

void drawHills(Canvas& c) {
  for (int x = 0; x < kScreenWidth; ++x) {
    const double far = 150 + 8 * std::sin(x * 0.021 + 1.0) + 5 * std::sin(x * 0.057);
    const double near = 163 + 6 * std::sin(x * 0.033 + 2.5) + 3 * std::sin(x * 0.11);
    for (int y = static_cast<int>(far); y <= kSkyBottom; ++y) c.set(x, y, kHillFar);
    for (int y = static_cast<int>(near); y <= kSkyBottom; ++y) c.set(x, y, kHillNear);
    for (int y = 172; y <= kSkyBottom; ++y) c.set(x, y, kHillDark);
  }
  Random random(0x11a7);
  // Each light's row is drawn from the generator before its column: the order the demo set
  // has always had, written out, since a call's arguments are evaluated in an order each
  // compiler and processor chooses for itself.
  for (int i = 0; i < 26; ++i) {
    const int y = 167 + random.below(10);
    const int x = random.below(kScreenWidth);
    c.set(x, y, kLight);
  }
}

// One line of the name in chrome letters with a dark outline and a drop shadow.
void drawNameLine(Canvas& c, const std::string& text, int baseline, int capHeight) {
  const double condense = 0.92;
  const TextRenderer font(FontFace::SansBold,
                          TextRenderer::emForCapHeight(FontFace::SansBold, capHeight, condense),
                          condense);
  const int spacing = 1;
  const int x = (kScreenWidth - font.textWidth(text, spacing)) / 2;
  Canvas mask(kScreenWidth, kScreenHeight);
  drawText(
      mask, font, x, baseline, text, [](int, int) { return uint8_t{1}; }, spacing);
  auto covered = [&](int px, int py) { return mask.inside(px, py) && mask.at(px, py) != 0; };
  const int top = baseline - capHeight;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int px = 0; px < kScreenWidth; ++px)
      if (covered(px - 3, y - 3)) c.set(px, y, kShadow);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int px = 0; px < kScreenWidth; ++px) {
      bool near = false;
      for (int dy = -2; dy <= 2 && !near; ++dy)
        for (int dx = -2; dx <= 2 && !near; ++dx)
          near = std::abs(dx) + std::abs(dy) <= 3 && covered(px + dx, y + dy);
      if (near) c.set(px, y, kOutline);
    }
  for (int y = 0; y < kScreenHeight; ++y)
    for (int px = 0; px < kScreenWidth; ++px)
      if (covered(px, y)) {
        const double t = (y - top) / static_cast<double>(capHeight);
        c.set(px, y,
              static_cast<uint8_t>(
                  kChrome + std::clamp(static_cast<int>(t * kChromeShades), 0, kChromeShades - 1)));
      }
}

void drawMetalRule(Canvas& c, int y, bool lightOnTop) {
  c.hline(0, kScreenWidth - 1, y, lightOnTop ? kMetal + 6 : kMetal + 2);
  c.hline(0, kScreenWidth - 1, y + 1, lightOnTop ? kMetal + 3 : kMetal + 5);
}

// The scroller's entry zone (x 300..319), where each letter first shows in orange, gets an
// amber bezel of its own above and below the strip, like the lit window of a ticker: the
// strip itself (rows 180..196) moves, so the bezel keeps to the rows around it.
void drawEntryBezel(Canvas& c) {
  const int left = kScrollEntryX - 2, right = kScreenWidth - 1;
  // Rows of the cap above (down to the strip) and of the cap below, with chamfered left ends.
  const std::array<uint8_t, 5> above{kBezelDark, kBezelLight, kBezel, kBezel, kBezelDark};
  const std::array<uint8_t, 3> below{kBezelDark, kBezel, kBezelDark};
  const int aboveTop = kScrollTop - static_cast<int>(above.size());
  for (int row = 0; row < static_cast<int>(above.size()); ++row)
    c.hline(left + std::max(0, 3 - row), right, aboveTop + row, above[static_cast<size_t>(row)]);
  for (int row = 0; row < static_cast<int>(below.size()); ++row)
    c.hline(left + row, right, kScrollBottom + 1 + row, below[static_cast<size_t>(row)]);
  // A small arrow on the upper cap points the way the letters go.
  c.set(kScrollEntryX + 6, aboveTop + 2, kBezelDark);
  c.vline(kScrollEntryX + 7, aboveTop + 1, aboveTop + 3, kBezelDark);
}

// The label band stays colour 0 (the wipe boxes are colour 0); the scroller strip is the
// marker colour where the text has passed the marker column and 0 where it is drawn.
void drawBands(Canvas& c) {
  drawMetalRule(c, kLabelTop - 2, true);
  c.fillRect(0, kLabelTop, kScreenWidth - 1, kLabelBottom, kBlack);
  drawMetalRule(c, kLabelBottom + 1, false);
  drawMetalRule(c, kFrameTop, true);
  c.fillRect(0, kScrollTop, kScrollLeft - 1, kScrollBottom, kMetal + 1);
  for (int y = kScrollTop + 2; y <= kScrollBottom - 2; ++y)
    c.fillRect(3, y, 3 + (y - kScrollTop - 2) * 8 / 13, y, kMetal + 5);
  c.fillRect(kScrollLeft, kScrollTop, kScrollMarkerX, kScrollBottom, kMarkerColour);
  c.fillRect(kScrollEntryX, kScrollTop, kScreenWidth - 1, kScrollBottom, kBlack);
  drawMetalRule(c, kFrameBottom, false);
  c.hline(0, kScreenWidth - 1, kScreenHeight - 1, kMetal);
  drawEntryBezel(c);
}

}  // namespace

void writeTitleScreen(const std::filesystem::path& dir) {
  Canvas c(kScreenWidth, kScreenHeight);
  drawSky(c);
  drawMoon(c);
  drawAirship(c, 92, 22, 74);
  drawAirship(c, 214, 31, 30);
  drawHills(c);
  drawNameLine(c, "BLIMZ", 110, 38);
  drawNameLine(c, "TOBBLES", 163, 38);
  drawBands(c);
  writeGameFile(dir, kTitlePalette, paletteFileBytes(titlePalette()));
  writeGameFile(dir, kTitlePicture, pictureFile(c));
}

}  // namespace blimztool
