// PNG screenshots of the shown picture.
#pragma once
#include <string>

#include "host/outputs/display_picture.h"

namespace host {

// Returns false (and says why on standard error) when the file cannot be written.
bool writePng(const std::string& path, const Picture& picture);

}  // namespace host
