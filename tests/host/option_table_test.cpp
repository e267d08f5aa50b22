// The option table: --help, the README's option table and the manual page list exactly its
// options; --print-config reads back through --config to the same options; the replay line
// carries every option the table marks for it; a file may set only what the table allows.
#include "host/run/option_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "host/run/config_files.h"
#include "host/run/help_text.h"
#include "host/run/replay_options.h"
#include "support/run_blimz.h"

using namespace testing_support;

namespace {

std::set<std::string> tableNames() {
  std::set<std::string> names;
  for (const host::HostOptionDef& option : host::hostOptionTable()) names.emplace(option.name);
  return names;
}

// Every "--name" in the text.
std::set<std::string> optionsNamedIn(const std::string& text) {
  std::set<std::string> names;
  const std::regex option("--([a-z][a-z0-9-]*)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it)
    names.insert((*it)[1]);
  return names;
}

// The options missing from a list, and the ones it has that the table does not.
std::string differences(const std::set<std::string>& listed, const std::string& where) {
  std::string text;
  for (const std::string& name : tableNames())
    if (!listed.count(name)) text.append(where).append(" lacks --").append(name).append("\n");
  for (const std::string& name : listed)
    if (!tableNames().count(name))
      text.append(where).append(" lists --").append(name).append(", which is no option\n");
  return text;
}

// The first column of the README's host option table.
std::string readmeOptionColumn() {
  std::istringstream lines(readFile(std::filesystem::path(BLIMZ_SOURCE_DIR) / "README.md"));
  std::string line, column;
  bool inTable = false;
  while (std::getline(lines, line)) {
    if (line == "| option | meaning |")
      inTable = true;
    else if (inTable && line.rfind('|', 0) != 0)
      break;
    else if (inTable)
      column += line.substr(0, line.find('|', 1)) + "\n";
  }
  return column;
}

// The tag lines of the manual page's OPTIONS section (the line after each .TP), unescaped.
std::string manualOptionTags() {
  std::istringstream lines(readFile(std::filesystem::path(BLIMZ_SOURCE_DIR) / "share/blimz.6"));
  std::string line, tags;
  bool inOptions = false, afterTp = false;
  while (std::getline(lines, line)) {
    if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
    if (inOptions && afterTp) tags += std::regex_replace(line, std::regex(R"(\\-)"), "-") + "\n";
    afterTp = line == ".TP";
  }
  return tags;
}

TEST(OptionTable, HelpReadmeAndManualPageListExactlyItsOptions) {
  const std::string help = host::helpText();
  const std::string optionList = help.substr(0, help.find("\nConfiguration files"));
  EXPECT_EQ(differences(optionsNamedIn(optionList), "--help"), "");
  EXPECT_EQ(differences(optionsNamedIn(readmeOptionColumn()), "README.md's option table"), "");
  EXPECT_EQ(differences(optionsNamedIn(manualOptionTags()), "blimz.6's OPTIONS"), "");
}

TEST(OptionTable, EachEntryIsWhole) {
  std::set<std::string> seen;
  for (const host::HostOptionDef& option : host::hostOptionTable()) {
    const std::string name(option.name);
    EXPECT_TRUE(seen.insert(name).second) << name << " twice";
    EXPECT_FALSE(option.help.empty()) << name;
    EXPECT_FALSE(option.defaultText.empty()) << name;
    EXPECT_FALSE(option.allowed.empty()) << name;
    ASSERT_TRUE(option.set && option.inForce) << name;
    EXPECT_NE(host::optionHelp(option).find("--" + name), std::string::npos) << name;
  }
}

// Sets XDG_CONFIG_HOME to a folder of the test's own while it lives.
class OwnConfigHome {
 public:
  explicit OwnConfigHome(const std::filesystem::path& folder) {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~OwnConfigHome() {
    if (saved_)
      ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }

 private:
  std::optional<std::string> saved_;
};

// --print-config of these arguments, read back through --config FILE and printed again.
struct PrintedTwice {
  std::string first, second;
};

// The printed lines without where each value came from, and without --config's own line
// (the read-back names a file of its own).
std::string valuesOnly(const std::string& printed) {
  const std::string withoutConfig =
      std::regex_replace(printed, std::regex("# config = [^\n]*\n"), "");
  return std::regex_replace(withoutConfig, std::regex(" *#[^#\n]*\n"), "\n");
}

PrintedTwice printAndReadBack(const std::vector<std::string>& args, const std::string& userFile) {
  TempDir home, game;
  OwnConfigHome own(home.path());
  if (!userFile.empty()) home.write("blimz/blimz.conf", userFile);
  std::vector<std::string> full = {"--game-dir", game.path().string()};
  full.insert(full.end(), args.begin(), args.end());
  host::HostOptions options;
  std::vector<host::OptionSetting> inForce;
  PrintedTwice printed;
  if (const auto why = host::loadHostOptions(full, options, inForce)) return {*why, ""};
  printed.first = host::printedConfig(options, inForce);
  // Read back with nothing else in force: no user file, only --config.
  std::filesystem::remove(home.path() / "blimz/blimz.conf");
  const auto file = game.write("printed.conf", printed.first);
  host::HostOptions again;
  if (const auto why = host::loadHostOptions({"--config", file.string()}, again, inForce))
    return {printed.first, *why};
  printed.second = host::printedConfig(again, inForce);
  return printed;
}

TEST(PrintConfig, ReadsBackThroughConfigToTheSameOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string userFile;
  };
  for (const Case& c : {
           Case{{}, ""},
           Case{{"--scale", "3", "--sb-port", "240", "--fast", "--max-seconds", "2.5"}, ""},
           Case{{"--headless", "--realtime", "--time-of-day", "07:08:09", "--fm=off"},
                "scaling = integer\nrenderer = software\nexit-wait = 0.25\nvsync = off\n"},
           Case{{"--game-command", "dosbox -c 'a b' {exe}", "--capture-dir", "/x/y", "--sb-irq",
                 "10", "--sb-dma", "3", "--sb=off", "--opl=nuked"},
                "aspect = off\nfullscreen = on\nverbose = on\nexact-time = on\n"},
           Case{{"--script", "s.txt", "--dump-state", "d.json", "--screenshot", "s.png",
                 "--trace-ports", "t", "--capture-audio", "a.wav", "--capture-opl", "o.dro",
                 "--record-script", "r.txt"},
                ""},
       }) {
    const PrintedTwice printed = printAndReadBack(c.args, c.userFile);
    ASSERT_FALSE(printed.second.empty()) << printed.first;
    EXPECT_EQ(valuesOnly(printed.second), valuesOnly(printed.first));
  }
}

TEST(PrintConfig, NamesNoOptionThatOnlyTheCommandLineTakesAndExpandsTheCaptureFolder) {
  const PrintedTwice printed = printAndReadBack({"--config", "/dev/null"}, "");
  EXPECT_EQ(printed.first.find("belongs"), std::string::npos);
  EXPECT_EQ(printed.first.find("\nconfig ="), std::string::npos) << printed.first;
  EXPECT_NE(printed.first.find("# config = /dev/null"), std::string::npos) << printed.first;
  EXPECT_EQ(printed.first.find("$XDG"), std::string::npos) << printed.first;
  EXPECT_NE(printed.first.find("\n# scale = as large as fits"), std::string::npos);
}

TEST(OptionTable, AFileMaySetOnlyWhatTheTableAllows) {
  for (const host::HostOptionDef& option : host::hostOptionTable()) {
    host::HostOptions options;
    const std::string value = option.isFlag() ? "on" : option.inForce(options);
    const auto why = host::applyHostOption({std::string(option.name), value, "f:1"}, options, true);
    if (option.setIn == host::SetIn::CommandLineOnly) {
      ASSERT_TRUE(why.has_value()) << option.name;
      EXPECT_NE(why->find("belongs on the command line"), std::string::npos) << *why;
    } else if (!value.empty()) {
      EXPECT_FALSE(why.has_value()) << option.name << ": " << *why;
    }
  }
}

// The replay line parsed as a command line gives every option it is meant to carry.
TEST(ReplayLine, CarriesEveryOptionThatChangesWhatTheMachineDoes) {
  host::HostOptions options;
  ASSERT_FALSE(host::parseHostOptions(
      {"--fm=off", "--sb=off", "--sb-port", "260", "--sb-irq", "3", "--sb-dma", "0",
       "--time-of-day", "01:02:03", "--scale", "2", "-SKIP7"},
      options));
  platform::MachineConfig config = options.machine;
  config.startTimeOfDayUs = *options.timeOfDayUs;
  const std::string line = host::replayOptions(config, options);
  std::vector<std::string> words;
  std::istringstream split(line);
  for (std::string w; split >> w;) words.push_back(w);
  host::HostOptions replayed;
  ASSERT_FALSE(host::parseHostOptions(words, replayed)) << line;
  EXPECT_EQ(replayed.programArguments, std::vector<std::string>{"-SKIP7"});
  for (const host::HostOptionDef& option : host::hostOptionTable()) {
    const bool carried =
        option.replay == host::Replay::Always || option.replay == host::Replay::WhenChanged;
    if (carried) {
      EXPECT_EQ(option.inForce(replayed), option.inForce(options)) << option.name;
    } else {
      EXPECT_EQ(line.find("--" + std::string(option.name) + " "), std::string::npos) << line;
    }
  }
}

}  // namespace
