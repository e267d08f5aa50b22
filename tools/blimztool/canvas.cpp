// Drawing on the indexed canvas.
#include "blimztool/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace blimztool {

// Holds one palette index per pixel, row by row from the top, and draws shapes into it. The shapes
// store pixels through set, which ignores points off the canvas, so they may hang over any edge.
// at makes no such check, so callers keep its coordinates inside, as crop does. Rectangles and
// straight lines work on whole pixels; ellipses and polygons take fractional coordinates and test
// pixel centres, half a unit in from the pixel's corner.
Canvas::Canvas(int width, int height, uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), fill) {}

// The corners may come in either order. Bounds are clamped before looping, so a rectangle wholly
// outside runs no iterations.
void Canvas::fillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = std::max(0, std::min(y1, y2)); y <= std::min(height_ - 1, std::max(y1, y2)); ++y)
    for (int x = std::max(0, std::min(x1, x2)); x <= std::min(width_ - 1, std::max(x1, x2)); ++x)
      set(x, y, colour);
}

void Canvas::frameRect(int x1, int y1, int x2, int y2, uint8_t colour) {
  hline(x1, x2, y1, colour);
  hline(x1, x2, y2, colour);
  vline(x1, y1, y2, colour);
  vline(x2, y1, y2, colour);
}

// Bresenham's line in whole numbers, both ends drawn. dy is kept negative, so one error term
// serves all directions. From (0,0) to (3,1), dx is 3, dy -1 and error starts at 2; the pixels are
// (0,0), (1,0), (2,1), (3,1).
void Canvas::line(int x1, int y1, int x2, int y2, uint8_t colour) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  while (true) {
    set(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry,
                         const std::function<uint8_t(int, int, double, double)>& colourAt) {
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry));
       ++y) {
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx));
         ++x) {
      // nx and ny run from -1 to 1 across the ellipse and let colourAt shade by position.
      const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
      if (nx * nx + ny * ny <= 1.0 && inside(x, y)) set(x, y, colourAt(x, y, nx, ny));
    }
  }
}

void Canvas::fillPolygon(const std::vector<std::pair<double, double>>& points, uint8_t colour) {
  for (int y = 0; y < height_; ++y) {
    const double sy = y + 0.5;
    std::vector<double> crossings;
    for (size_t i = 0; i < points.size(); ++i) {
      const auto [xa, ya] = points[i];
      const auto [xb, yb] = points[(i + 1) % points.size()];
      // Counting an end at or above the row's centre on one side only makes a corner shared by two
      // edges count properly, and level edges never cross, so yb - ya is not zero here.
      if ((ya <= sy) != (yb <= sy)) crossings.push_back(xa + (sy - ya) * (xb - xa) / (yb - ya));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Fills pixels whose centres lie between the crossings: 2.0 and 5.0 give pixels 2, 3 and 4.
      for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5));
           x <= static_cast<int>(std::floor(crossings[i + 1] - 0.5)); ++x)
        set(x, y, colour);
    }
  }
}

// The default of -1 equals no pixel value, so everything is copied.
void Canvas::blit(const Canvas& from, int x, int y, int transparent) {
  for (int j = 0; j < from.height(); ++j)
    for (int i = 0; i < from.width(); ++i)
      if (from.at(i, j) != transparent) set(x + i, y + j, from.at(i, j));
}

Canvas Canvas::crop(int x, int y, int width, int height) const {
  // Starts filled with 0, which remains where the rectangle reaches past this canvas.
  Canvas out(width, height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i)
      if (inside(x + i, y + j)) out.set(i, j, at(x + i, y + j));
  return out;
}

bool ditherAbove(int x, int y, double fraction) {
  static constexpr int kBayer[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // A tile's 16 thresholds are 0.5 to 15.5. A fraction of 0.5 gives 8.0, above those of 0 to 7, so
  // half the pixels take the other shade; 0 gives none.
  return fraction * 16.0 > kBayer[y & 3][x & 3] + 0.5;
}

}  // namespace blimztool
