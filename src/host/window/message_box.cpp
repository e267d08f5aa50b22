// Message boxes through SDL, which draws them itself on X11 and needs no window of ours.
#include "host/window/message_box.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace host {

bool messageBoxShowable() {
  const auto isSet = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) return false;
  // SDL would still draw a box on the X display under these drivers, for nobody.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return !driver || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0);
}

void showErrorBox(const std::string& title, const std::string& text) {
  if (!messageBoxShowable()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace host
