// Starts a program of the build as a child process shielded from the person running the tests:
// its home and XDG folders are the test's own, and it sees only the variables the test names.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class TempDir;

struct Spawn {
  explicit Spawn(std::vector<std::string> arguments) : args(std::move(arguments)) {}
  std::vector<std::string> args;  // args[0] is the program's path
  // HOME; XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_STATE_HOME lie under it. Empty: a fresh
  // folder of the child's own, removed with it.
  std::filesystem::path home;
  // The variables the program sees besides PATH, TMPDIR and the sanitizers' options, as given
  // (an empty value stays set and empty). They may replace the home folders above.
  std::map<std::string, std::string> env;
  std::filesystem::path workingDir;  // empty: the test's own
  std::filesystem::path stdinFile = "/dev/null";
  std::filesystem::path stdoutFile = "/dev/null";
  std::filesystem::path stderrFile = "/dev/null";
  bool stderrToStdout = false;  // both into stdoutFile, in the order written
  // Descriptors of the test handed on: (the test's, the number the child sees).
  std::vector<std::pair<int, int>> passFds;
};

// A started child. Destroying one that still runs kills and reaps it.
class Child {
 public:
  explicit Child(const Spawn& spawn);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  bool started() const { return started_; }
  pid_t pid() const { return pid_; }
  void signal(int number) const;
  // Waits for the end: the exit status, 128 + N for a signal N, -1 if it never started.
  int wait();

 private:
  std::unique_ptr<TempDir> ownHome_;
  pid_t pid_ = -1;
  bool started_ = false;
  int status_ = -1;
};

struct Finished {
  int exitStatus = -1;
  std::string stdoutText;
  std::string stderrText;  // empty when stderrToStdout
};

// Runs the program to its end, its standard output and error kept (files named in the spawn
// are replaced by the helper's own).
Finished runToEnd(Spawn spawn);

}  // namespace testing_support
