// One run of the front end: host options in, exit status out.
#pragma once
#include <string>
#include <vector>

namespace host {

int runBlimz(const std::vector<std::string>& args);

}  // namespace host
