// Starting the game in this process's place: how a program file is run on the host, and
// the exec that ends this process.
#include "host/run/launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/machine.h"
#include "platform/platform.h"

namespace host {
namespace {

const char* const kDosEmulator = "dosbox";
// Stand for the program file and the game directory inside a game command's words.
const char* const kProgramPlaceholder = "{exe}";
const char* const kDirectoryPlaceholder = "{dir}";

bool isExecutableFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

// What a program file begins with, by which it is told how to start it.
const char* const kDosSignature = "MZ";
const char* const kScriptSignature = "#!";
const char* const kNativeSignature =
    "\x7f"
    "ELF";
constexpr size_t kSignatureBytes = 4;
// The emulator's own words before the program file: it closes when the game ends.
const char* const kDosEmulatorExit = "-exit";

// The first bytes, or nothing when the file cannot be read or is no regular file: a FIFO or
// a device in the program's place is never waited on.
std::optional<std::string> firstBytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  char bytes[kSignatureBytes] = {};
  ssize_t got = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) got = ::read(fd, bytes, kSignatureBytes);
  ::close(fd);
  if (got < 0) return std::nullopt;
  return std::string(bytes, static_cast<size_t>(got));
}

// One pass from left to right, so that a filled-in text is never searched again.
std::string filledIn(const std::string& word, const std::string& program,
                     const std::string& directory) {
  std::string out;
  for (size_t i = 0; i < word.size();) {
    if (word.compare(i, std::strlen(kProgramPlaceholder), kProgramPlaceholder) == 0) {
      out += program;
      i += std::strlen(kProgramPlaceholder);
    } else if (word.compare(i, std::strlen(kDirectoryPlaceholder), kDirectoryPlaceholder) == 0) {
      out += directory;
      i += std::strlen(kDirectoryPlaceholder);
    } else {
      out += word[i++];
    }
  }
  return out;
}

// The game command's words with the placeholders filled in; the program file is added as
// the last word when no word names it. Each filled-in text stays inside its own word.
std::optional<std::vector<std::string>> commandArguments(const std::string& command,
                                                         const std::filesystem::path& program,
                                                         const std::filesystem::path& directory) {
  const auto words = splitCommandWords(command);
  if (!words || words->empty()) return std::nullopt;
  std::vector<std::string> arguments;
  bool namesProgram = false;
  for (const std::string& word : *words) {
    namesProgram = namesProgram || word.find(kProgramPlaceholder) != std::string::npos;
    arguments.push_back(filledIn(word, program.string(), directory.string()));
  }
  if (!namesProgram) arguments.push_back(program.string());
  return arguments;
}

// The fix offered for a DOS program: the usual emulator, or the command that names one.
const char* const kDosFix =
    "install dosbox (on Debian: apt install dosbox), or name a DOS emulator with "
    "--game-command 'dosbox -exit {exe}' ({dir} stands for the game directory)";

}  // namespace

std::optional<std::filesystem::path> findCommand(const std::string& word) {
  if (word.empty()) return std::nullopt;
  // Absolute, so that the change into the game directory cannot make it another file.
  if (word.find('/') != std::string::npos) {
    if (isExecutableFile(word)) return std::filesystem::absolute(word);
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  for (;;) {
    const size_t end = dirs.find(':', start);
    const std::string dir =
        dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / word;
    if (isExecutableFile(candidate)) return std::filesystem::absolute(candidate);
    if (end == std::string::npos) return std::nullopt;
    start = end + 1;
  }
}

std::variant<LaunchPlan, LaunchRefusal> checkLaunch(const std::filesystem::path& programFile,
                                                    const platform::MachineConfig& config) {
  LaunchPlan plan;
  // The started program runs in the game directory, so every name it is given is absolute.
  plan.directory = std::filesystem::absolute(config.gameDir);
  const std::filesystem::path program = std::filesystem::absolute(programFile);
  const auto refused = [&](const std::string& reason, const std::string& fix) {
    return LaunchRefusal{program, reason, fix};
  };
  for (const auto& [name, value] : config.environment) {
    std::string entry = name;
    entry += '=';
    plan.environment.push_back(entry + value);
  }

  const auto head = firstBytes(program);
  if (!head)
    return refused("cannot be read", "let its owner read it: chmod +r " + program.string());
  const auto startsWith = [&](const char* signature) { return head->rfind(signature, 0) == 0; };
  if (startsWith(kDosSignature)) {
    if (!config.gameCommand.empty()) {
      const auto arguments = commandArguments(config.gameCommand, program, plan.directory);
      if (!arguments)
        return refused("is a DOS program, and the --game-command '" + config.gameCommand +
                           "' names no program",
                       std::string("quote it as a shell would, for example ") +
                           "--game-command 'dosbox -exit {exe}'");
      plan.arguments = *arguments;
    } else if (findCommand(kDosEmulator)) {
      plan.arguments = {kDosEmulator, kDosEmulatorExit, program.string()};
    } else {
      return refused("is a DOS program, and no DOS emulator (dosbox) is on the PATH", kDosFix);
    }
    const auto emulator = findCommand(plan.arguments.front());
    if (!emulator)
      return refused("is a DOS program, and its --game-command's program " +
                         plan.arguments.front() + " is not an executable file on the PATH",
                     "install it, or give its whole path in --game-command");
    plan.program = *emulator;
  } else if (startsWith(kScriptSignature) || startsWith(kNativeSignature)) {
    if (!isExecutableFile(program))
      return refused(std::string("is a ") + (startsWith(kScriptSignature) ? "script" : "program") +
                         " but not marked executable",
                     "mark it executable: chmod +x " + program.string());
    plan.arguments = {program.string()};
    plan.program = program;
  } else {
    return refused(
        "is neither a DOS program (\"MZ\"), a native program nor a \"#!\" script: it is not "
        "started",
        "put the game's own MAINGAME.EXE in its place (blimztool check " + plan.directory.string() +
            " looks at it)");
  }
  return plan;
}

LaunchPlan planLaunch(const std::filesystem::path& program, const platform::MachineConfig& config) {
  auto checked = checkLaunch(program, config);
  if (const auto* refusal = std::get_if<LaunchRefusal>(&checked)) {
    diagnostic(refusal->text());
    raiseError(kPathFileAccessError);
  }
  return std::get<LaunchPlan>(std::move(checked));
}

LaunchRefusal missingProgram(const std::filesystem::path& gameDir, const std::string& name) {
  const auto dir = std::filesystem::absolute(gameDir);
  return LaunchRefusal{dir / name, "is missing",
                       "copy the game's " + name + " into " + dir.string() + " (blimztool check " +
                           dir.string() + " lists what else is missing)"};
}

void Launcher::prepare(const std::filesystem::path& program,
                       const platform::MachineConfig& config) {
  auto checked = checkLaunch(program, config);
  if (auto* refusal = std::get_if<LaunchRefusal>(&checked)) {
    refusal_ = *refusal;
    diagnostic(refusal->text());
    raiseError(kPathFileAccessError);
  }
  plan_ = std::get<LaunchPlan>(std::move(checked));
}

void Launcher::missing(const std::string& name, const platform::MachineConfig& config) {
  refusal_ = missingProgram(config.gameDir, name);
}

std::string execLaunch(const LaunchPlan& plan) {
  if (plan.arguments.empty()) return "nothing to start";
  if (::chdir(plan.directory.c_str()) != 0)
    return plan.directory.string() + ": " + std::strerror(errno);
  std::vector<char*> argv, envp;
  for (const auto& a : plan.arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : plan.environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  std::fflush(nullptr);
  // An ignored signal stays ignored across exec: the game gets the default back.
  std::signal(SIGPIPE, SIG_DFL);
  // The file that was checked, by its absolute path: no PATH search and no shell stands
  // between, and every word reaches the program as it is.
  const std::string file = plan.program.empty() ? plan.arguments.front() : plan.program.string();
  ::execve(file.c_str(), argv.data(), envp.data());
  return file + ": " + std::strerror(errno);
}

}  // namespace host
