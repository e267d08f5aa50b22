// The software path: our own scaler writes the changed rows into SDL's window surface, and only
// those rows are sent to the display.
#pragma once
#include "host/window/presenter.h"

namespace host {

class SurfacePresenter : public Presenter {
 public:
  SurfacePresenter(SDL_Window* window, const PresenterSettings& settings);
  void present(const FrameImage& image, const std::vector<uint8_t>& changedRows,
               bool redraw) override;
  const char* name() const override { return "software"; }

 private:
  void configure(const FrameImage& image, int windowWidth, int windowHeight);
  const uint32_t* scaledRow(const FrameImage& image, int sourceRow);
  // Scales the target rows whose source rows changed; returns the runs of rows written.
  void scaleChangedRows(const FrameImage& image, const std::vector<uint8_t>& changedRows, bool all,
                        uint32_t* pixels, int pitchPixels, std::vector<SDL_Rect>& written);

  SDL_Window* window_;
  PresenterSettings settings_;
  // What the maps were built for.
  int imageWidth_ = 0, imageHeight_ = 0, windowWidth_ = 0, windowHeight_ = 0;
  Layout layout_;
  AxisMap columns_, rows_;
  // Two horizontally scaled source rows, kept while the target rows that blend them are made.
  std::vector<uint32_t> scaled_[2];
  int scaledSource_[2] = {-1, -1};
  int nextSlot_ = 0;
  // For a surface that is not 32-bit XRGB: the target drawn here, then converted.
  std::vector<uint32_t> shadow_;
  std::vector<SDL_Rect> written_;
};

}  // namespace host
