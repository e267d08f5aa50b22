// The icon verb: the program's desktop icon, an airship under a full moon on a night sky,
// drawn at any of the icon theme's sizes from the same shapes.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "blimztool/canvas.h"
#include "blimztool/png_file.h"
#include "blimztool/verbs.h"

namespace blimztool {

namespace {

// Paints indexed pixels back to front and writes them as a PNG with a palette made for them. The
// constants split that palette into ramps for sky, moon and hull and four single colours;
// iconPalette() fills those entries and iconPicture() picks among them, so both must agree on the
// ranges. runIcon() checks the size before either runs.
constexpr int kSmallest = 16, kLargest = 512;
constexpr uint8_t kSky = 0, kSkyShades = 16;
constexpr uint8_t kMoon = 16, kMoonShades = 8;
constexpr uint8_t kHull = 32, kHullShades = 12;
constexpr uint8_t kFin = 48, kGondola = 49, kWindow = 50, kRim = 51;

Palette iconPalette() {
  Palette p{};
  const auto ramp = [&](uint8_t first, int count, Rgb from, Rgb to) {
    for (int i = 0; i < count; ++i) {
      // Dividing by count - 1 makes the last step land exactly on the end colour, so a ramp needs
      // at least two entries. Moon red runs 42, 45, 48 up to 63.
      const double t = i / static_cast<double>(count - 1);
      const auto channel = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(a + (b - a) * t));
      };
      p[first + i] = {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
    }
  };
  ramp(kSky, kSkyShades, {2, 2, 14}, {30, 10, 30});
  ramp(kMoon, kMoonShades, {42, 40, 30}, {63, 62, 52});
  ramp(kHull, kHullShades, {10, 12, 20}, {60, 60, 63});
  p[kFin] = {50, 8, 8}, p[kGondola] = {30, 18, 8}, p[kWindow] = {63, 56, 24}, p[kRim] = {1, 1, 6};
  return p;
}

// Shapes in units of the icon's side, so every size draws the same picture.
Canvas iconPicture(int size) {
  Canvas c(size, size);
  const double s = size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The whole part picks a shade and the fraction decides how readily a pixel dithers to the
      // next: at size 16, row 8 gives 7.5, a mix of shades 7 and 8.
      const double shade = y * (kSkyShades - 1) / s;
      const int base = static_cast<int>(shade);
      c.set(x, y,
            static_cast<uint8_t>(
                kSky + std::min(kSkyShades - 1, base + (ditherAbove(x, y, shade - base) ? 1 : 0))));
    }
  c.fillEllipse(s * 0.70, s * 0.30, s * 0.22, s * 0.22, [](int, int, double nx, double ny) {
    // Capped below 1 so that the product stays under kMoonShades: 0.999 * 8 truncates to 7, the
    // ramp's last entry.
    const double light = std::clamp(0.8 - 0.4 * nx - 0.4 * ny, 0.0, 0.999);
    return static_cast<uint8_t>(kMoon + static_cast<int>(light * kMoonShades));
  });
  const double cx = s * 0.46, cy = s * 0.58, rx = s * 0.36, ry = s * 0.15;
  // Drawn before the hull, which then covers the fin's front edge.
  c.fillPolygon({{cx - rx * 0.75, cy - ry * 0.2},
                 {cx - rx * 1.15, cy - ry * 1.5},
                 {cx - rx * 0.98, cy},
                 {cx - rx * 1.15, cy + ry * 1.5},
                 {cx - rx * 0.75, cy + ry * 0.2}},
                kFin);
  c.fillEllipse(cx, cy, rx, ry, [](int, int, double nx, double ny) {
    const double light = std::clamp(0.62 - 0.55 * ny - 0.15 * nx, 0.0, 0.999);
    return static_cast<uint8_t>(kHull + static_cast<int>(light * kHullShades));
  });
  const int gx = static_cast<int>(cx - rx * 0.25), gy = static_cast<int>(cy + ry);
  // The minimums keep the gondola visible at small sizes: at 16, the height 0.96 truncates to 0
  // and is raised to 1.
  const int gw = std::max(2, static_cast<int>(rx * 0.5)),
            gh = std::max(1, static_cast<int>(s * 0.06));
  c.fillRect(gx, gy, gx + gw, gy + gh, kGondola);
  if (size >= 32)
    for (int x = gx + gh; x < gx + gw - 1; x += std::max(2, gh))
      c.fillRect(x, gy + gh / 3, x + gh / 3, gy + gh - gh / 3, kWindow);
  c.frameRect(0, 0, size - 1, size - 1, kRim);
  return c;
}

}  // namespace

int runIcon(const Arguments& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: blimztool icon SIZE OUT.png\n");
    return 2;
  }
  // Text that is no number makes stoi throw, which main() reports like the range error below.
  const int size = std::stoi(args[0]);
  if (size < kSmallest || size > kLargest) throw std::runtime_error("SIZE is 16..512 pixels");
  writePng(args[1], iconPicture(size), iconPalette());
  return 0;
}

}  // namespace blimztool
