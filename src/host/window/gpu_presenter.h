// The GPU path: an SDL renderer. The picture lives in a streaming texture (only changed rows are
// uploaded); sharp scaling draws it at whole factors into a second texture, which is then
// filtered linearly to the window.
#pragma once
#include "host/window/presenter.h"

namespace host {

class GpuPresenter : public Presenter {
 public:
  GpuPresenter(SDL_Renderer* renderer, const PresenterSettings& settings);
  ~GpuPresenter() override;
  void present(const FrameImage& image, const std::vector<uint8_t>& changedRows,
               bool redraw) override;
  const char* name() const override { return "gpu"; }

 private:
  void upload(const FrameImage& image, const std::vector<uint8_t>& changedRows);
  void drawSharp(const Layout& layout, const SDL_Rect& target);

  SDL_Renderer* renderer_;
  PresenterSettings settings_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  SDL_Texture* prescaled_ = nullptr;  // sharp: the picture at whole factors
  int prescaledWidth_ = 0, prescaledHeight_ = 0;
  bool targetsWork_ = true;
};

}  // namespace host
