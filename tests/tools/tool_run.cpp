// Subprocess runs of blimztool and the build's other programs for the tool tests.
#include "tools/tool_run.h"

#include <gtest/gtest.h>

#include "support/spawn.h"

namespace testing_support {

ToolRun runTool(const std::vector<std::string>& args) {
  return runProgram(BLIMZ_TOOL_BINARY, args);
}

ToolRun runProgram(const std::string& program, const std::vector<std::string>& args) {
  Spawn spawn({program});
  spawn.args.insert(spawn.args.end(), args.begin(), args.end());
  const Finished finished = runToEnd(spawn);
  return {finished.exitStatus, finished.stdoutText + finished.stderrText};
}

void makeDemoSet(const std::filesystem::path& dir) {
  const ToolRun run = runTool({"mkdemo", dir.string()});
  // ASSERT_EQ leaves only this function; a caller outside SetUp carries on after a failure.
  ASSERT_EQ(run.exitStatus, 0) << run.output;
}

}  // namespace testing_support
