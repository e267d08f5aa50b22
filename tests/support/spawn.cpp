// Child processes for the end-to-end and tool tests, isolated from the developer's home.
#include "support/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>

#include "support/temp_dir.h"

namespace testing_support {

namespace {

// What a run needs from the test's own environment: where programs are, where temporary
// files go, how the sanitizers of a sanitizer build report, and where qemu finds the
// libraries of a cross build's programs.
constexpr std::array kPassedOn = {"PATH",         "TMPDIR",       "ASAN_OPTIONS",  "UBSAN_OPTIONS",
                                  "LSAN_OPTIONS", "TSAN_OPTIONS", "QEMU_LD_PREFIX"};

// Later assignments win: first the variables passed on, then the home folders, then the spawn's
// own, which may therefore replace both. A passed-on variable that the test itself lacks stays
// unset instead of becoming empty.
std::map<std::string, std::string> environmentOf(const Spawn& spawn,
                                                 const std::filesystem::path& home) {
  std::map<std::string, std::string> environment;
  for (const char* name : kPassedOn)
    if (const char* value = std::getenv(name)) environment[name] = value;
  environment["HOME"] = home.string();
  environment["XDG_CONFIG_HOME"] = (home / ".config").string();
  environment["XDG_DATA_HOME"] = (home / ".local" / "share").string();
  environment["XDG_STATE_HOME"] = (home / ".local" / "state").string();
  for (const auto& [name, value] : spawn.env) environment[name] = value;
  return environment;
}

void addOpen(posix_spawn_file_actions_t& actions, int fd, const std::filesystem::path& file,
             int flags) {
  posix_spawn_file_actions_addopen(&actions, fd, file.c_str(), flags, 0644);
}

// The child carries these actions out in the order they are added. Descriptor 1 must be open
// before 2 is made a copy of it, and passed descriptors come later, so one aimed at 0, 1 or 2
// replaces the standard file.
void addStandardFiles(posix_spawn_file_actions_t& actions, const Spawn& spawn) {
  constexpr int kWrite = O_WRONLY | O_CREAT | O_TRUNC;
  addOpen(actions, 0, spawn.stdinFile, O_RDONLY);
  addOpen(actions, 1, spawn.stdoutFile, kWrite);
  if (spawn.stderrToStdout) {
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else {
    addOpen(actions, 2, spawn.stderrFile, kWrite);
  }
  for (const auto& [from, to] : spawn.passFds) posix_spawn_file_actions_adddup2(&actions, from, to);
  // Changing folder last lets relative names of the standard files be resolved in the test's
  // folder. A relative program path is looked up after the change, in the new one.
  if (!spawn.workingDir.empty())
    posix_spawn_file_actions_addchdir_np(&actions, spawn.workingDir.c_str());
}

}  // namespace

Child::Child(const Spawn& spawn) {
  std::filesystem::path home = spawn.home;
  if (home.empty()) {
    ownHome_ = std::make_unique<TempDir>();
    home = ownHome_->path();
  }
  std::vector<std::string> args = spawn.args, envText;
  for (const auto& [name, value] : environmentOf(spawn, home)) {
    std::string entry = name;
    entry += '=';
    entry += value;
    envText.push_back(std::move(entry));
  }
  std::vector<char*> argv, envp;
  // The pointers lead into the strings of `args` and `envText`, so both lists must be complete by
  // now and stay untouched until posix_spawn returns.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  addStandardFiles(actions, spawn);
  // An empty argument list counts as a failed start. The program path is used as given, with no
  // search through PATH.
  if (argv[0] == nullptr ||
      posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
    pid_ = -1;
  // Remembered separately because wait() resets pid_, and started() must still be true afterwards.
  started_ = pid_ > 0;
  posix_spawn_file_actions_destroy(&actions);
}

// A child already waited for has pid_ -1 and is left alone. Otherwise it is killed and reaped
// here, before the member ownHome_ removes the folder it was using.
Child::~Child() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

void Child::signal(int number) const {
  if (pid_ > 0) ::kill(pid_, number);
}

int Child::wait() {
  if (pid_ <= 0) return status_;
  int status = 0;
  // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
  if (::waitpid(pid_, &status, 0) == pid_)
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The number may be reused by the system once the child is reaped, so signal() and the
  // destructor must not use it again. Another wait() returns the stored status.
  pid_ = -1;
  return status_;
}

Finished runToEnd(Spawn spawn) {
  const TempDir work;
  spawn.stdoutFile = work.path() / "stdout.txt";
  spawn.stderrFile = work.path() / "stderr.txt";
  Finished finished;
  {
    Child child(spawn);
    finished.exitStatus = child.wait();
  }
  // With stderrToStdout the error file is never created, and reading it gives an empty text.
  finished.stdoutText = readFile(spawn.stdoutFile);
  finished.stderrText = readFile(spawn.stderrFile);
  return finished;
}

}  // namespace testing_support
