// The host's messages on standard error, written in one place so they all look alike.
#include "host/outputs/messages.h"

#include <cstdio>

#include "common/shown_text.h"

namespace host {

namespace {

// A whole message: its echoes are cut where they were put in; this only keeps any byte that
// slipped through from reaching the terminal raw.
constexpr size_t kMessageBytes = 4096;

}  // namespace

void writeHostMessage(const std::string& text) {
  std::fprintf(stderr, "blimz: %s\n", shownText(text, kMessageBytes).c_str());
}

}  // namespace host
