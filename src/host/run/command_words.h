// The words of a host command line (the game command).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace host {

// The words of a host command line, quoted as a shell would quote them (blanks separate,
// '...', "..." and backslash), but with no expansion of any kind. Nothing for an empty
// command or an open quote.
std::optional<std::vector<std::string>> splitCommandWords(const std::string& command);

}  // namespace host
