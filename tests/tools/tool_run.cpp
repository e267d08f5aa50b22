// Subprocess runs of blimztool and the build's other programs for the tool tests.
#include "tools/tool_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/run_blimz.h"

// Starts a program with posix_spawn, waits for it to end and returns its exit status and printed
// text. The child inherits the environment of the test through environ, which POSIX leaves to the
// program to declare. runTool and makeDemoSet both end up in runProgram.
extern char** environ;

namespace testing_support {

ToolRun runTool(const std::vector<std::string>& args) {
  return runProgram(BLIMZ_TOOL_BINARY, args);
}

ToolRun runProgram(const std::string& program, const std::vector<std::string>& args) {
  TempDir work;
  // Files, unlike pipes, cannot fill up and block the child while the parent waits for it.
  const auto outPath = work.path() / "out.txt", errPath = work.path() / "err.txt";
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `all`, which must stay unchanged until the spawn; the
  // list ends with a null pointer.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  ToolRun run;
  pid_t pid = 0;
  // When the spawn fails, exitStatus keeps its initial -1.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and also gives -1.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.output = readFile(outPath) + readFile(errPath);
  return run;
}

void makeDemoSet(const std::filesystem::path& dir) {
  const ToolRun run = runTool({"mkdemo", dir.string()});
  // ASSERT_EQ leaves only this function; a caller outside SetUp carries on after a failure.
  ASSERT_EQ(run.exitStatus, 0) << run.output;
}

}  // namespace testing_support
