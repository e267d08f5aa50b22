// The three scalings' layouts and axis maps.
#include "host/window/scaler.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// The shape fitted into the window, centred (the nearest and sharp scalings).
Rect fitted(int sourceWidth, double shownRatio, int windowWidth, int windowHeight) {
  const double shownHeight = sourceWidth / shownRatio;
  const double fit = std::min(windowWidth / double(sourceWidth), windowHeight / shownHeight);
  Rect r;
  r.w = std::max(1, static_cast<int>(sourceWidth * fit));
  r.h = std::max(1, static_cast<int>(shownHeight * fit));
  r.x = (windowWidth - r.w) / 2;
  r.y = (windowHeight - r.h) / 2;
  return r;
}

double shapeError(int factorX, int factorY, double pixelRatio) {
  return std::fabs(std::log(double(factorY) / factorX / pixelRatio));
}

}  // namespace

Layout layoutPicture(int sourceWidth, int sourceHeight, double shownRatio, int windowWidth,
                     int windowHeight, Scaling scaling) {
  Layout layout;
  const int maxX = windowWidth / sourceWidth, maxY = windowHeight / sourceHeight;
  if (scaling != Scaling::Integer || maxX < 1 || maxY < 1) {
    // A window smaller than the picture cannot take whole factors: it is fitted.
    layout.target = fitted(sourceWidth, shownRatio, windowWidth, windowHeight);
    layout.filter = scaling == Scaling::Integer ? Scaling::Sharp : scaling;
    layout.factorX = std::max(1, layout.target.w / sourceWidth);
    layout.factorY = std::max(1, layout.target.h / sourceHeight);
    return layout;
  }
  // How much taller than wide a source pixel is shown.
  const double pixelRatio = sourceWidth / (shownRatio * sourceHeight);
  // As wide as the window allows, or as tall: whichever keeps the shape better (then the larger).
  const int tallX = maxX,
            tallY = std::clamp(static_cast<int>(std::lround(maxX * pixelRatio)), 1, maxY);
  const int wideY = maxY,
            wideX = std::clamp(static_cast<int>(std::lround(maxY / pixelRatio)), 1, maxX);
  const double tallError = shapeError(tallX, tallY, pixelRatio),
               wideError = shapeError(wideX, wideY, pixelRatio);
  const bool takeTall =
      tallError < wideError || (tallError == wideError && tallX * tallY >= wideX * wideY);
  layout.filter = Scaling::Integer;
  layout.factorX = takeTall ? tallX : wideX;
  layout.factorY = takeTall ? tallY : wideY;
  layout.target.w = sourceWidth * layout.factorX;
  layout.target.h = sourceHeight * layout.factorY;
  layout.target.x = (windowWidth - layout.target.w) / 2;
  layout.target.y = (windowHeight - layout.target.h) / 2;
  return layout;
}

AxisMap mapAxis(int sourceLength, int targetLength, Scaling scaling) {
  AxisMap map;
  map.first.resize(static_cast<size_t>(targetLength));
  map.nextWeight.assign(static_cast<size_t>(targetLength), 0);
  for (int d = 0; d < targetLength; ++d) {
    if (scaling != Scaling::Sharp) {
      map.first[d] = static_cast<int>(int64_t{d} * sourceLength / targetLength);
      continue;
    }
    // Target pixel d covers [d, d + 1) * sourceLength / targetLength of the source: the part
    // that falls past the first source pixel's end is the next one's weight (area sampling,
    // so each source pixel covers exactly targetLength / sourceLength target pixels).
    const int64_t start = int64_t{d} * sourceLength, end = start + sourceLength;
    const int first = static_cast<int>(start / targetLength);
    const int64_t boundary = int64_t{first + 1} * targetLength;
    map.first[d] = first;
    if (end > boundary && first + 1 < sourceLength) {
      const int64_t past = std::min<int64_t>(end - boundary, sourceLength);
      map.nextWeight[d] =
          static_cast<uint16_t>((past * kWeightOne + sourceLength / 2) / sourceLength);
    }
  }
  return map;
}

}  // namespace host
