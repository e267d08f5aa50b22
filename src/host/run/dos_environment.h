// The simulated program's DOS environment: the host's variables, with BLASTER for a present card.
#pragma once
#include <map>
#include <string>

namespace host {

struct HostOptions;
std::map<std::string, std::string> dosEnvironment(const HostOptions& options);

}  // namespace host
