// What shows the window's picture: the GPU path (an SDL renderer) or the software path (our own
// scaler into the window surface). Both are given the picture and the rows that changed.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "host/outputs/display_picture.h"
#include "host/run/window_choices.h"
#include "host/window/scaler.h"

namespace host {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Shows the picture; `changedRows` flags the rows that differ from the last one shown, and
  // `redraw` asks for everything (the window was resized, exposed or switched to full screen).
  virtual void present(const FrameImage& image, const std::vector<uint8_t>& changedRows,
                       bool redraw) = 0;
  virtual const char* name() const = 0;
};

struct PresenterSettings {
  Scaling scaling = Scaling::Sharp;
  bool aspect = true;  // the picture shown at 4:3
  bool vsync = true;   // the GPU path presents in step with the display
};

// The picture's shape as shown: 4:3 with aspect correction, else its own pixel count's (text
// mode's counted in eight-dot cells, as the screen shows it).
double shownRatioOf(const FrameImage& image, bool aspect);

// Whether GL on this display rasterises on the CPU (llvmpipe and its kind). Asked in a child
// process, so the driver never loads into ours; call it before SDL's video is started.
bool softwareGlOnThisDisplay();

// The presenter that `renderer` asks for on this window; `auto` takes the software path when the
// GPU path would be emulated on the CPU. Null (with the reason) when neither works.
std::unique_ptr<Presenter> makePresenter(SDL_Window* window, Renderer renderer,
                                         const PresenterSettings& settings, std::string& why);

}  // namespace host
