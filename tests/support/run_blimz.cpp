// Subprocess runs of blimz for the end-to-end tests.
#include "support/run_blimz.h"

#include "support/spawn.h"

namespace testing_support {

// Turns a test's request into a run of the blimz binary and the result into values a test can
// check. The run functions differ only in the headless flag, the game directory and the start
// folder; they share runWith, which waits for the child and gathers its exit status, both output
// streams and the parsed state dump in a BlimzRun. The remaining functions pick a text row, an
// attribute byte or the decoded video memory out of such a dump.
void makeBrokenGame(const TempDir& dir) { dir.write("MAINGAME.EXE", ""); }

namespace {

// An empty gameDir: no --game-dir, the run started in `folder` (empty: the test's own).
BlimzRun runWith(bool headless, const std::filesystem::path& gameDir,
                 const std::vector<std::string>& extraArgs, const std::string& script,
                 const std::map<std::string, std::string>& env,
                 const std::filesystem::path& folder = {}) {
  // Holds the script, dump and output files of this run. It is deleted on return, so everything is
  // read into `run` before that.
  TempDir work;
  const auto dumpPath = work.path() / "dump.json";
  const auto errPath = work.path() / "stderr.txt";
  const auto outPath = work.path() / "stdout.txt";
  std::vector<std::string> args = {BLIMZ_BINARY, "--dump-state", dumpPath.string()};
  // This and the next insertion both go right behind the program path, which must stay args[0].
  if (!gameDir.empty()) args.insert(args.begin() + 1, {"--game-dir", gameDir.string()});
  if (headless) args.insert(args.begin() + 1, "--headless");
  if (!script.empty())
    args.insert(args.end(), {"--script", work.write("script.txt", script).string()});
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());

  Spawn spawn(args);
  spawn.env = env;
  spawn.stdoutFile = outPath;
  spawn.stderrFile = errPath;
  spawn.workingDir = folder;
  BlimzRun run;
  run.exitStatus = Child(spawn).wait();
  run.stderrText = readFile(errPath);
  run.stdoutText = readFile(outPath);
  const std::string dumpText = readFile(dumpPath);
  // Parsing without exceptions turns a malformed dump into a discarded value, while a missing or
  // empty file leaves `dump` null.
  if (!dumpText.empty()) run.dump = nlohmann::json::parse(dumpText, nullptr, false);
  return run;
}

}  // namespace

BlimzRun runBlimz(const std::filesystem::path& gameDir, const std::vector<std::string>& extraArgs,
                  const std::string& script, const std::map<std::string, std::string>& env) {
  return runWith(true, gameDir, extraArgs, script, env);
}

BlimzRun runBlimzIn(const std::filesystem::path& folder, const std::vector<std::string>& extraArgs,
                    const std::string& script, const std::map<std::string, std::string>& env) {
  return runWith(true, {}, extraArgs, script, env, folder);
}

BlimzRun runBlimzWindowed(const std::filesystem::path& gameDir,
                          const std::vector<std::string>& extraArgs,
                          const std::map<std::string, std::string>& env) {
  return runWith(false, gameDir, extraArgs, "", env);
}

std::string screenRow(const nlohmann::json& dump, int row) {
  return dump.at("screen").at("text").at(row - 1).get<std::string>();
}

int screenAttribute(const nlohmann::json& dump, int row, int column) {
  const std::string attrs = dump.at("screen").at("attributes").at(row - 1).get<std::string>();
  // Two hex digits a column: column 3 is read from characters 4 and 5.
  return std::stoi(attrs.substr(static_cast<size_t>(column - 1) * 2, 2), nullptr, 16);
}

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
    // Base64, six bits a character: "QU" is 16 and 20, so the buffer holds 16 * 64 + 20 = 1044 in
    // 12 bits, and dropping the lower 4 gives 65. Bits already output are cut off by the cast to a
    // byte.
    buffer = (buffer << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(buffer >> bits));
    }
  }
  return out;
}

}  // namespace testing_support
