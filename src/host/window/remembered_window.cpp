// The window's start from the options and window.conf, and its state read back at the close.
#include "host/window/remembered_window.h"

#include <vector>

#include "host/outputs/messages.h"
#include "host/run/window_state.h"

namespace host {
namespace {

std::vector<ScreenArea> currentDisplays() {
  std::vector<ScreenArea> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) == 0)
      displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
  }
  return displays;
}

// The first display's area without its panels, where a new window opens.
ScreenArea usableDisplay() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
  return {usable.x, usable.y, usable.w, usable.h};
}

// The window the options alone ask for.
WindowState stateOfOptions(const HostOptions& options) {
  const int32_t scale =
      options.scale > 0 ? options.scale : scaleThatFits(usableDisplay(), options.aspect);
  return {windowWidthAt(scale), windowHeightAt(scale, options.aspect), std::nullopt,
          options.fullscreen};
}

}  // namespace

WindowStart windowStartOf(const HostOptions& options, const std::filesystem::path& stateFile) {
  const StartChoices choices{stateOfOptions(options), options.scaleSet, options.fullscreenSet};
  WindowStateRead remembered;
  if (!stateFile.empty()) remembered = readWindowState(stateFile);
  if (!remembered.complaint.empty()) writeHostMessage(remembered.complaint);
  const WindowState start = startingState(choices, remembered.state, currentDisplays());
  WindowStart result;
  result.windowed.x = start.place ? start.place->x : SDL_WINDOWPOS_CENTERED;
  result.windowed.y = start.place ? start.place->y : SDL_WINDOWPOS_CENTERED;
  result.windowed.w = start.width;
  result.windowed.h = start.height;
  result.fullscreen = start.fullscreen;
  return result;
}

void rememberWindow(SDL_Window* window, const SDL_Rect& windowed,
                    const std::filesystem::path& stateFile) {
  if (stateFile.empty()) return;
  WindowState state;
  state.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_Rect kept = windowed;
  if (!state.fullscreen) {
    SDL_GetWindowPosition(window, &kept.x, &kept.y);
    SDL_GetWindowSize(window, &kept.w, &kept.h);
  }
  if (kept.w <= 0 || kept.h <= 0) return;
  state.width = kept.w, state.height = kept.h;
  // A window that opened in full screen where the video library chose has no place of its own.
  if (!SDL_WINDOWPOS_ISCENTERED(kept.x) && !SDL_WINDOWPOS_ISUNDEFINED(kept.x))
    state.place = WindowPlace{kept.x, kept.y};
  if (const auto why = writeWindowState(stateFile, state))
    writeHostMessage("the window's size and place are not remembered: " + *why);
}

}  // namespace host
