// The software presentation path.
#include "host/window/surface_presenter.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

// Draws a picture into SDL's window surface on the CPU, rewriting only the rows that need it.
// present() has configure() rebuild the layout and axis maps when the image or surface size
// differs from the last one, then scaleChangedRows() fills target rows from source rows that
// scaledRow() has stretched sideways. Pixels go straight into a 32-bit XRGB or ARGB surface; for
// other formats they go to shadow_ first and are converted. The rectangles gathered on the way
// decide what is converted and sent to the window.
bool isXrgbSurface(const SDL_Surface* surface) {
  const Uint32 f = surface->format->format;
  return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

SurfacePresenter::SurfacePresenter(SDL_Window* window, const PresenterSettings& settings)
    : window_(window), settings_(settings) {}

void SurfacePresenter::configure(const FrameImage& image, int windowWidth, int windowHeight) {
  imageWidth_ = image.width, imageHeight_ = image.height;
  windowWidth_ = windowWidth, windowHeight_ = windowHeight;
  layout_ = layoutPicture(image.width, image.height, shownRatioOf(image, settings_.aspect),
                          windowWidth, windowHeight, settings_.scaling);
  columns_ = mapAxis(image.width, layout_.target.w, layout_.filter);
  rows_ = mapAxis(image.height, layout_.target.h, layout_.filter);
  for (auto& row : scaled_) row.resize(static_cast<size_t>(layout_.target.w));
}

// The two slots are refilled in turn, so asking in ascending row order keeps the upper row intact
// while the lower is made: with rows 4 and 5 held, row 6 replaces 4.
const uint32_t* SurfacePresenter::scaledRow(const FrameImage& image, int sourceRow) {
  for (int slot = 0; slot < 2; ++slot)
    if (scaledSource_[slot] == sourceRow) return scaled_[slot].data();
  const int slot = nextSlot_;
  nextSlot_ ^= 1;
  scaledSource_[slot] = sourceRow;
  uint32_t* out = scaled_[slot].data();
  const uint32_t* in = image.row(sourceRow);
  for (int x = 0; x < layout_.target.w; ++x) {
    const int s = columns_.first[x];
    const uint16_t w = columns_.nextWeight[x];
    // The last column needs a zero weight from the map, as in[s + 1] would lie past the row's end
    // there.
    out[x] = w ? blendXrgb(in[s], in[s + 1], w) : in[s];
  }
  return out;
}

void SurfacePresenter::scaleChangedRows(const FrameImage& image,
                                        const std::vector<uint8_t>& changedRows, bool all,
                                        uint32_t* pixels, int pitchPixels,
                                        std::vector<SDL_Rect>& written) {
  // Slots are known by row number alone, and the same number may stand for other pixels in this
  // picture.
  scaledSource_[0] = scaledSource_[1] = -1;
  const Rect& t = layout_.target;
  for (int y = 0; y < t.h; ++y) {
    const int a = rows_.first[y];
    const uint16_t w = rows_.nextWeight[y];
    // With a weight the target row also depends on a + 1: if a is 7 and only row 8 changed, it is
    // still redrawn.
    if (!all && !changedRows[a] && !(w && changedRows[a + 1])) continue;
    uint32_t* out = pixels + static_cast<size_t>(t.y + y) * pitchPixels + t.x;
    const uint32_t* upper = scaledRow(image, a);
    if (w == 0) {
      std::memcpy(out, upper, sizeof(uint32_t) * t.w);
    } else {
      const uint32_t* lower = scaledRow(image, a + 1);
      for (int x = 0; x < t.w; ++x) out[x] = blendXrgb(upper[x], lower[x], w);
    }
    // Adjacent rows join into one rectangle: rows 10, 11, 12 and 20 give two, of heights 3 and 1.
    if (!written.empty() && written.back().y + written.back().h == t.y + y) {
      ++written.back().h;
    } else {
      written.push_back(SDL_Rect{t.x, t.y + y, t.w, 1});
    }
  }
}

void SurfacePresenter::present(const FrameImage& image, const std::vector<uint8_t>& changedRows,
                               bool redraw) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const bool resized = image.width != imageWidth_ || image.height != imageHeight_ ||
                       surface->w != windowWidth_ || surface->h != windowHeight_;
  if (resized) configure(image, surface->w, surface->h);
  const bool all = redraw || resized;
  const bool direct = isXrgbSurface(surface);
  if (!direct) shadow_.resize(static_cast<size_t>(surface->w) * surface->h);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  uint32_t* pixels = direct ? static_cast<uint32_t*>(surface->pixels) : shadow_.data();
  const int pitchPixels = direct ? surface->pitch / 4 : surface->w;
  written_.clear();
  if (all) {
    // The borders around the picture are black.
    for (int y = 0; y < surface->h; ++y)
      std::fill_n(pixels + static_cast<size_t>(y) * pitchPixels, surface->w, 0);
  }
  scaleChangedRows(image, changedRows, all, pixels, pitchPixels, written_);
  // The borders were cleared too, so the whole surface has to go out, not just the picture's rows.
  if (all) written_.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
  if (!direct) {
    for (const SDL_Rect& r : written_) {
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888,
                        &shadow_[static_cast<size_t>(r.y) * surface->w + r.x], surface->w * 4,
                        surface->format->format,
                        static_cast<uint8_t*>(surface->pixels) + r.y * surface->pitch +
                            r.x * surface->format->BytesPerPixel,
                        surface->pitch);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!written_.empty())
    SDL_UpdateWindowSurfaceRects(window_, written_.data(), static_cast<int>(written_.size()));
}

}  // namespace host
