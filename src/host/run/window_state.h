// The window's size, place and full screen kept between runs in window.conf under the user's
// state folder: its path, reading, writing, and the start it gives beside the options. No SDL
// here, so that it is tested without a display.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace host {

// A rectangle of the desktop in SDL's screen coordinates: a display's bounds, or a window's
// client area at its place.
struct ScreenArea {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

struct WindowPlace {
  int32_t x = 0, y = 0;  // the client area's top-left corner
  bool operator==(const WindowPlace&) const = default;
};

struct WindowState {
  int32_t width = 0, height = 0;     // the client size out of full screen
  std::optional<WindowPlace> place;  // none: where the video library puts it
  bool fullscreen = false;
  bool operator==(const WindowState&) const = default;
};

// $XDG_STATE_HOME/blimz/window.conf when that is an absolute path, else
// ~/.local/state/blimz/window.conf; empty when HOME is not set either.
std::filesystem::path windowStatePath();

// What window.conf holds for `state`.
std::string windowStateText(const WindowState& state);

// What reading window.conf found: the state, or nothing (missing, or ignored with the one line
// `complaint` to say why).
struct WindowStateRead {
  std::optional<WindowState> state;
  std::string complaint;
};
WindowStateRead readWindowState(const std::filesystem::path& path);

// Replaces window.conf whole (a temporary file beside it, then renamed), making its folder if
// need be; on failure the old file stays as it was and the reason is returned.
std::optional<std::string> writeWindowState(const std::filesystem::path& path,
                                            const WindowState& state);

// What the window opens with: the size the options give unless they leave the scale unset,
// full screen as the options say when they set it; the remembered place only when enough of
// the window lies on one of `displays` (else none: a monitor may have gone).
struct StartChoices {
  WindowState fromOptions;  // the size of the scale, full screen as the options say
  bool scaleSet = false;
  bool fullscreenSet = false;
};
WindowState startingState(const StartChoices& choices, const std::optional<WindowState>& remembered,
                          std::span<const ScreenArea> displays);

// The window's client size at `scale`: 320 by 240 a step, or 320 by 200 with `aspect` off.
int32_t windowWidthAt(int32_t scale);
int32_t windowHeightAt(int32_t scale, bool aspect);

// The scale an unset `scale` gives: the largest whole one (up to kLargestScale) whose window
// fits `usable`, a display without its panels; 1 when even that does not fit.
int32_t scaleThatFits(const ScreenArea& usable, bool aspect);

}  // namespace host
