// Runs the blimztool binary (or another program of the build) as a subprocess and keeps what it
// printed.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ToolRun {
  int exitStatus = -1;
  std::string output;  // standard output and standard error, in that order
};

ToolRun runTool(const std::vector<std::string>& args);
// The same for any program of the build, given its path.
ToolRun runProgram(const std::string& program, const std::vector<std::string>& args);

// A fresh demo set written by `blimztool mkdemo` into dir (which must not exist yet).
void makeDemoSet(const std::filesystem::path& dir);

}  // namespace testing_support
