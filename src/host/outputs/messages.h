// The host's messages to the person running it: one line each on standard error.
#pragma once
#include <string>

namespace host {

// Writes "blimz: TEXT" and a newline to standard error, as one line: control bytes in TEXT
// show escaped (common/shown_text.h), as every echo of outside text in it should already be.
void writeHostMessage(const std::string& text);

}  // namespace host
