// An indexed-colour picture to draw the demo art on, with the few shapes the art needs.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace blimztool {

// Width over height of one pixel of 320x200 on a 4:3 display.
constexpr double kPixelAspect = 5.0 / 6.0;

class Canvas {
 public:
  Canvas(int width, int height, uint8_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  uint8_t at(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }
  void set(int x, int y, uint8_t colour) {
    if (inside(x, y)) pixels_[static_cast<size_t>(y * width_ + x)] = colour;
  }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // Inclusive corners; everything is clipped to the canvas.
  void fillRect(int x1, int y1, int x2, int y2, uint8_t colour);
  void frameRect(int x1, int y1, int x2, int y2, uint8_t colour);
  void hline(int x1, int x2, int y, uint8_t colour) { fillRect(x1, y, x2, y, colour); }
  void vline(int x, int y1, int y2, uint8_t colour) { fillRect(x, y1, x, y2, colour); }
  void line(int x1, int y1, int x2, int y2, uint8_t colour);
  // Every pixel whose centre lies inside the ellipse gets the colour chosen for it.
  void fillEllipse(double cx, double cy, double rx, double ry,
                   const std::function<uint8_t(int x, int y, double nx, double ny)>& colourAt);
  // A disc that looks round on the display: 320x200 shown at 4:3 has pixels 5 wide by 6
  // high, so it is `radius` pixels across and 5/6 of that up and down.
  void fillDisc(double cx, double cy, double radius,
                const std::function<uint8_t(int x, int y, double nx, double ny)>& colourAt) {
    fillEllipse(cx, cy, radius, radius * kPixelAspect, colourAt);
  }
  void fillPolygon(const std::vector<std::pair<double, double>>& points, uint8_t colour);
  // Copies another canvas in, skipping its pixels of the transparent colour.
  void blit(const Canvas& from, int x, int y, int transparent = -1);
  // The rectangle as its own canvas.
  Canvas crop(int x, int y, int width, int height) const;

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

// Ordered 4x4 dithering between two neighbouring shades: value in [0, 1).
bool ditherAbove(int x, int y, double fraction);

}  // namespace blimztool
