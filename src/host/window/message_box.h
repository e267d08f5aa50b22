// A message box for what a player started from the desktop must see: standard error goes
// nowhere there. Shown only where a window would be.
#pragma once
#include <string>

namespace host {

// Whether a message box can reach the player: a display is named and SDL's video driver is
// not one that shows nothing (dummy, offscreen).
bool messageBoxShowable();

// An error box with the text and one button; waits until the player dismisses it. Does
// nothing when no box can be shown.
void showErrorBox(const std::string& title, const std::string& text);

}  // namespace host
