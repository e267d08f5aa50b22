// Subprocess runs of blimz for the end-to-end tests.
#include "support/run_blimz.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

// Starts the blimz binary on a game directory, waits for it to end and gathers its exit status,
// output and state dump; further functions pick screen text, attributes and video memory out of
// that dump. Both public runners go through runWith, which keeps the script, the dump and the
// captured streams in a TempDir of its own. That folder goes away on return, so everything is read
// into the BlimzRun before then.
extern char** environ;

namespace testing_support {

// Process id, a counter within the process and a random number form the name, so that test
// processes running side by side do not share a folder.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device seed;
  path_ = std::filesystem::temp_directory_path() /
          ("blimz-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(seed() % 100000));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Read-only files made by a test do not stop the clean-up.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& relative, const std::string& bytes) const {
  const auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a caller can use the path.
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

// A file that cannot be opened gives an empty string; runWith relies on this when a run leaves no
// dump.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

BlimzRun runWith(bool headless, const std::filesystem::path& gameDir,
                 const std::vector<std::string>& extraArgs, const std::string& script,
                 const std::map<std::string, std::string>& env) {
  TempDir work;
  const auto dumpPath = work.path() / "dump.json";
  const auto errPath = work.path() / "stderr.txt";
  const auto outPath = work.path() / "stdout.txt";
  std::vector<std::string> args = {BLIMZ_BINARY, "--game-dir", gameDir.string(), "--dump-state",
                                   dumpPath.string()};
  if (headless) args.insert(args.begin() + 1, "--headless");
  if (!script.empty())
    args.insert(args.end(), {"--script", work.write("script.txt", script).string()});
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());

  std::map<std::string, std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const size_t eq = entry.find('=');
    // The map lets the test's values replace inherited ones; an entry without '=' is dropped.
    if (eq != std::string::npos) environment[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  environment.erase("BLASTER");  // runs see only what the test gives them
  // Nor the configuration file of the person running the tests.
  environment["XDG_CONFIG_HOME"] = "/nonexistent/blimz-tests";
  for (const auto& [name, value] : env) {
    // An empty BLASTER is passed on as set but empty; leaving it out of `env` is how a test runs
    // without it.
    if (value.empty() && name != "BLASTER") {
      environment.erase(name);
    } else {
      environment[name] = value;
    }
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : environment) envText.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  // argv and envp point into the strings of args and envText, so neither vector may change from
  // here until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Output goes to files rather than pipes, so the child cannot block on a full pipe while waitpid
  // waits for it.
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  BlimzRun run;
  // posix_spawn does not search PATH, so argv[0] must be a usable path. If the spawn fails,
  // exitStatus keeps its -1, the same value as for a child ended by a signal.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.stderrText = readFile(errPath);
  run.stdoutText = readFile(outPath);
  const std::string dumpText = readFile(dumpPath);
  // Parsing does not throw: text that is not valid JSON gives a discarded value, and an empty dump
  // leaves a null one.
  if (!dumpText.empty()) run.dump = nlohmann::json::parse(dumpText, nullptr, false);
  return run;
}

}  // namespace

BlimzRun runBlimz(const std::filesystem::path& gameDir, const std::vector<std::string>& extraArgs,
                  const std::string& script, const std::map<std::string, std::string>& env) {
  return runWith(true, gameDir, extraArgs, script, env);
}

BlimzRun runBlimzWindowed(const std::filesystem::path& gameDir,
                          const std::vector<std::string>& extraArgs,
                          const std::map<std::string, std::string>& env) {
  return runWith(false, gameDir, extraArgs, "", env);
}

std::string screenRow(const nlohmann::json& dump, int row) {
  return dump.at("screen").at("text").at(row - 1).get<std::string>();
}

// A row's attributes are one string with two hex digits a column, so column 3 is read at offset 4.
int screenAttribute(const nlohmann::json& dump, int row, int column) {
  const std::string attrs = dump.at("screen").at("attributes").at(row - 1).get<std::string>();
  return std::stoi(attrs.substr(static_cast<size_t>(column - 1) * 2, 2), nullptr, 16);
}

// Decodes base64. Characters outside the alphabet, such as '=' or line ends, are skipped, and
// left-over bits are dropped: "TWE=" brings 18 bits, which give the bytes 4D 61 and 2 unused bits.
std::vector<uint8_t> videoMemory(const nlohmann::json& dump) {
  const std::string text = dump.at("screen").at("videoMemory").get<std::string>();
  std::vector<uint8_t> out;
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '+')
      v = 62;
    else if (c == '/')
      v = 63;
    else
      continue;
    buffer = (buffer << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Bits already output stay above the pending ones; the cast cuts them off here and later
      // shifts push them out.
      out.push_back(static_cast<uint8_t>(buffer >> bits));
    }
  }
  return out;
}

}  // namespace testing_support
