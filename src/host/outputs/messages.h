// The host's messages to the person running it: one line each on standard error.
#pragma once
#include <string>

namespace host {

// Writes "blimz: TEXT" and a newline to standard error.
void writeHostMessage(const std::string& text);

}  // namespace host
