// The host's messages on standard error, written in one place so they all look alike.
#include "host/outputs/messages.h"

#include <cstdio>

namespace host {

void writeHostMessage(const std::string& text) {
  std::fprintf(stderr, "blimz: %s\n", text.c_str());
}

}  // namespace host
