// How the picture is scaled to the window: where it goes (the layout of each scaling) and, for
// the software path, which source pixels and weights make each window pixel.
//   sharp:   the shape of the picture fitted to the window; every source pixel is shown at the
//            same size, the largest whole number of pixels plus one blended edge.
//   integer: the largest whole factors that keep the shown shape as closely as whole numbers
//            allow, centred; no blending. A window smaller than the picture shrinks it as sharp
//            does, so that no source row or column (a letter's stroke) is dropped.
//   nearest: the shape fitted to the window, each window pixel taking the nearest source pixel.
#pragma once
#include <cstdint>
#include <vector>

#include "host/run/window_choices.h"

namespace host {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Layout {
  Rect target;      // where the picture goes in the window
  int factorX = 1;  // whole factors: integer's own, sharp's before it filters to the target
  int factorY = 1;
  Scaling filter = Scaling::Sharp;  // how the target's pixels are made from the source's
};

// `shownRatio` is the width over the height of the picture as shown (4/3 with aspect
// correction, else the pixel count's ratio).
Layout layoutPicture(int sourceWidth, int sourceHeight, double shownRatio, int windowWidth,
                     int windowHeight, Scaling scaling);

constexpr int kWeightOne = 256;

// For each pixel along one axis of the target: the source pixel it starts in and the weight
// (of kWeightOne) of the source pixel after it; 0 for a pixel that shows one source pixel only.
struct AxisMap {
  std::vector<int> first;
  std::vector<uint16_t> nextWeight;
};

AxisMap mapAxis(int sourceLength, int targetLength, Scaling scaling);

// `a` and `b` mixed: weight (of kWeightOne) of b, per 8-bit channel of XRGB pixels.
inline uint32_t blendXrgb(uint32_t a, uint32_t b, uint32_t weightB) {
  const uint32_t weightA = kWeightOne - weightB;
  const uint32_t redBlue = ((a & 0xFF00FF) * weightA + (b & 0xFF00FF) * weightB) >> 8 & 0xFF00FF;
  const uint32_t green = ((a & 0x00FF00) * weightA + (b & 0x00FF00) * weightB) >> 8 & 0x00FF00;
  return redBlue | green;
}

}  // namespace host
