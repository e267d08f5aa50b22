// One run of the front end: host options in, exit status out.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace host {

int runBlimz(const std::vector<std::string>& args);

struct HostOptions;
// The simulated program's DOS environment: the host's, with BLASTER for a present card.
std::map<std::string, std::string> dosEnvironment(const HostOptions& options);

}  // namespace host
