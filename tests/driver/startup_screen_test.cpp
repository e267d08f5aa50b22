// The start-up screen: its rows and colours, the command line, the sound set-up, the pause,
// the error texts and the menu labels; in process through the state dump, and end to end.
#include "driver/startup_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "digital/sample_playback.h"
#include "digital/sound_blaster.h"
#include "fm/fm_chip.h"
#include "host/outputs/state_dump.h"
#include "keyboard/keyboard_module.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "settings/player_settings.h"
#include "support/machine_fixture.h"
#include "support/startup_files.h"

using namespace testing_support;
using nlohmann::json;

namespace {

// 24 block characters, 30 columns of text with its blanks, and 24 blocks again: 78 columns.
// Comparisons with a full row therefore add two blanks.
const std::string kBannerRow =
    "██████▓▓▓▓▓▓▒▒▒▒▒▒░░░░░░    Blimz Tobbles Startup.    ░░░░░░▒▒▒▒▒▒▓▓▓▓▓▓██████";
const std::string kSoundBlasterText = "Checking for SoundBlaster (sound)...";
// The blank at the end is part of the text on the screen, where "Done!" follows it; the
// SoundBlaster text has none.
const std::string kFmText = "Initialising SoundCard (music)... ";

// Removes trailing blanks only, so text printed at the wrong column still shows up as a
// difference.
std::string trimmedRow(const json& dump, int row) {
  std::string text = screenRow(dump, row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A DSP at 0x220 that answers every reset at once and is never busy.
class AnsweringDsp : public platform::PortDevice {
 public:
  uint8_t readPort(uint16_t port, int64_t) override {
    // The low four bits are the offset from the base port, so 0x22A arrives here as 0xA. There is
    // no state: the answer is ready before any reset, and the value 0x00 has the busy bit clear.
    switch (port & 0xF) {
      case 0xA:
        return 0xAA;  // the reset's answer
      case 0xE:
        return 0x80;  // a byte waiting
      default:
        return 0x00;  // ready for the next command byte
    }
  }
  void writePort(uint16_t, uint8_t, int64_t) override {}
};

// Fixture that runs the start-up screen in process. run() builds a machine to order, traces the
// ports, notes the clock before and after and parses the state dump; the tests then read dump,
// startUs, endUs and the trace.
class StartupScreenTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    writeStartupFiles(dir);
  }
  // A machine as the host would build it, then the start-up screen run on it.
  void run(const std::optional<std::string>& blaster, const std::string& commandLine = "",
           bool fm = true, bool card = true, const std::function<void()>& prepare = {}) {
    platform::MachineConfig config;
    // nullopt leaves the variable unset, which is a different case from setting it to some text.
    if (blaster) config.environment["BLASTER"] = *blaster;
    config.commandLine = commandLine;
    config.fmPresent = fm;
    // The machine's own card is left out so that dsp_ answers at 0x220 to 0x22F, or nothing at all
    // when card is false.
    config.soundBlasterPresent = false;
    // SetUp or an earlier run() may have left a trace and a machine, so both are ended before the
    // next machine is made. This lets one test call run() several times.
    stopTrace();
    platform::destroyMachine();
    makeMachine(config);
    if (card) platform::machine().ports().claim(0x220, 0x22F, &dsp_);
    // Called when the new machine exists and its start-up has not begun, which is the moment to
    // schedule key presses.
    if (prepare) prepare();
    startTrace();
    startUs = platform::machine().clock().nowUs();
    runStartupScreen();
    endUs = platform::machine().clock().nowUs();
    // The dump needs an ending, and the screen has returned normally here, so a default one is
    // passed; its values mean nothing to these tests.
    dump = json::parse(host::stateDumpJson(platform::RunEnded{}));
  }
  bool wroteTo(uint16_t port) {
    char prefix[16];
    // Trace lines have the form "W 0226 01", so port 0x226 becomes the prefix "W 0226" and matches
    // whatever value was written.
    std::snprintf(prefix, sizeof prefix, "W %04X", port);
    for (const auto& line : traceLines())
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }
  json dump;
  int64_t startUs = 0, endUs = 0;

 private:
  // The machine is given the address of this device, so it is a member and not a local of run(),
  // and is still there when a test uses the machine afterwards.
  AnsweringDsp dsp_;
};

TEST_F(StartupScreenTest, BannerRowAndItsColours) {
  run(std::nullopt);
  EXPECT_EQ(screenRow(dump, 1), kBannerRow + "  ");
  for (int column = 1; column <= 80; ++column) {
    // The high digit is the background and the low one the foreground. Red background spans the 78
    // banner columns: black foreground on the blocks (1 to 24 and 55 to 78), bright white on the
    // text between them. The last two columns keep the normal 0x07.
    const int expected = column <= 24 || (column >= 55 && column <= 78) ? 0x40
                         : column <= 54                                 ? 0x4F
                                                                        : 0x07;
    ASSERT_EQ(screenAttribute(dump, 1, column), expected) << "column " << column;
  }
  EXPECT_EQ(trimmedRow(dump, 2), "");
  for (int column = 1; column <= 80; ++column) ASSERT_EQ(screenAttribute(dump, 2, column), 0x07);
}

// One sound set-up with what it should leave: the texts of rows 3 and 4, the two flags and whether
// the DSP was reset. The row pointers refer to the string constants below, which live as long as
// the program.
struct SoundCase {
  const char* name;
  std::optional<std::string> blaster;
  const char* commandLine;
  bool fm, card;
  const char* row3;
  const char* row4;
  bool initialised;  // rows 5 and 6 and the pause
  int16_t digitalSoundDisabled, musicEnabled;
  bool dspReset;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class StartupSound : public StartupScreenTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(StartupSound, RowsFlagsAndPause) {
  const SoundCase& c = GetParam();
  run(c.blaster, c.commandLine, c.fm, c.card);
  EXPECT_EQ(trimmedRow(dump, 3), c.row3);
  // Only the beginning of row 4 is compared, so what follows the expected text on that row does
  // not matter.
  EXPECT_EQ(screenRow(dump, 4).substr(0, std::string(c.row4).size()), c.row4);
  EXPECT_EQ(trimmedRow(dump, 5), "");
  EXPECT_EQ(trimmedRow(dump, 6), c.initialised ? "Blimz Tobbles Initialised!" : "");
  EXPECT_EQ(trimmedRow(dump, 7), "");
  for (int row = 3; row <= 6; ++row)
    for (int column = 1; column <= 80; ++column) {
      // "Can't Do!" is 9 characters long, and just those columns are red.
      const bool red = row == 4 && !c.fm && column <= 9;
      ASSERT_EQ(screenAttribute(dump, row, column), red ? 0x04 : 0x07) << row << "," << column;
    }
  EXPECT_EQ(dump["digitalSoundDisabled"], c.digitalSoundDisabled);
  EXPECT_EQ(musicEnabled, c.musicEnabled);
  // 0x226 is the reset port of a card at 0x220, so a write there shows that a reset was at least
  // attempted.
  EXPECT_EQ(wroteTo(0x226), c.dspReset);
  // The pause is five seconds of clock ticks; without it the start-up takes well under one.
  EXPECT_EQ(endUs - startUs >= 5000000, c.initialised) << endUs - startUs;
  // The upper limit leaves less than a second for everything but the pause.
  EXPECT_LT(endUs - startUs, 6000000);
  // The foreground must be back to 7 even after the red message.
  EXPECT_EQ(dump["screen"]["foreground"], 7);
}

const std::string kBothSb = kSoundBlasterText + "Done!";
const std::string kFmDone = kFmText + "Done!";

// The pause and the "Initialised!" row go with working digital sound: initialised is true exactly
// where digitalSoundDisabled is 0. A DMA channel of 8 is turned down before any reset, whereas
// "-nosound" still lets the reset happen and then switches off both sound and music. A missing FM
// chip costs only the music.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupSound,
    ::testing::Values(SoundCase{"normal", "A220 I7 D1 T4", "", true, true, kBothSb.c_str(),
                                kFmDone.c_str(), true, 0, 1, true},
                      SoundCase{"blasterUnset", std::nullopt, "", true, true, "Done!",
                                kFmDone.c_str(), false, 1, 1, false},
                      SoundCase{"blasterEmpty", "", "", true, true, "Done!", kFmDone.c_str(), false,
                                1, 1, false},
                      SoundCase{"dmaChannel8", "A220 I7 D8", "", true, true, kBothSb.c_str(),
                                kFmDone.c_str(), false, 1, 1, false},
                      SoundCase{"noCardAnswers", "A220 I7 D1", "", true, false, kBothSb.c_str(),
                                kFmDone.c_str(), false, 1, 1, true},
                      SoundCase{"noSoundWithChip", "A220 I7 D1", "-nosound", true, true,
                                kBothSb.c_str(), kFmDone.c_str(), false, 1, 0, true},
                      SoundCase{"noFmChip", "A220 I7 D1", "", false, true, kBothSb.c_str(),
                                "Can't Do!", true, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The cursor is stored as row, then column. With the "Initialised!" row it ends on row 7, without
// it on row 5.
TEST_F(StartupScreenTest, CursorAfterTheScreenAndRow6ComesFromTheCarriageReturn) {
  run("A220 I7 D1 T4");
  EXPECT_EQ(dump["screen"]["cursor"], json::array({7, 1}));
  run(std::nullopt);
  EXPECT_EQ(dump["screen"]["cursor"], json::array({5, 1}));
}

// The key comes at 1 s on the clock of the new machine, and the end must follow within 0.2 s
// instead of after the full five seconds.
TEST_F(StartupScreenTest, KeyEndsThePauseAtOnce) {
  run("A220 I7 D1 T4", "", true, true, [] {
    platform::machine().clock().schedule(1000000, [] {
      platform::machine().keyboard().press({28, false, 13});
    });
  });
  EXPECT_GE(endUs, 1000000);
  EXPECT_LT(endUs, 1200000);
  EXPECT_EQ(trimmedRow(dump, 6), "Blimz Tobbles Initialised!");
  // The key stays waiting in the BIOS buffer.
  removeKeyboardModule();
  EXPECT_EQ(readTypedKey(), "\r");
}

// The first run shows the values of user.cfg, the second what BLASTER puts in their place.
// skipValue comes from the command line and not from the file.
TEST_F(StartupScreenTest, SettingsFromUserConfigAndWhatReplacesThem) {
  run(std::nullopt, "-SKIP4");
  const json& s = dump["playerSettings"];
  EXPECT_EQ(s["playerName"], "Ann");
  // Each option in the file holds its own number, so two options read in the wrong order would be
  // noticed.
  for (int option = 1; option <= 13; ++option)
    EXPECT_EQ(s["option" + std::to_string(option)], option);
  EXPECT_EQ(s["startCash"], 0);
  // 576 is 0x240 and 130 is 0x82; the three ports are those of DMA channel 3.
  EXPECT_EQ(s["skipValue"], 4);
  // No BLASTER: the card settings of user.cfg stay, ports included.
  EXPECT_EQ(dump["soundBlasterConfig"], json({{"basePort", 576},
                                              {"irq", 5},
                                              {"dmaChannel", 3},
                                              {"dmaPagePort", 130},
                                              {"dmaAddressPort", 6},
                                              {"dmaCountPort", 7}}));
  run("A220 I7 D1 T4");
  // 544 is 0x220. The ports now belong to channel 1, so they were worked out again from the new
  // channel and not kept from the file.
  EXPECT_EQ(dump["soundBlasterConfig"], json({{"basePort", 544},
                                              {"irq", 7},
                                              {"dmaChannel", 1},
                                              {"dmaPagePort", 0x83},
                                              {"dmaAddressPort", 2},
                                              {"dmaCountPort", 3}}));
}

struct SkipCase {
  const char* name;
  const char* commandLine;
  int16_t skipValue;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class SkipOption : public StartupScreenTest, public ::testing::WithParamInterface<SkipCase> {};

// The value is taken from the one character right behind the first "-SKIP", in upper or lower
// case.
TEST_P(SkipOption, IsTheDigitBehindTheFirstSkip) {
  run(std::nullopt, GetParam().commandLine);
  EXPECT_EQ(dump["playerSettings"]["skipValue"], GetParam().skipValue);
}

// "-SKIP12" gives 1, since one digit is read. A letter, a blank or the end of the line gives 0,
// and "-SKIPA -SKIP5" also gives 0 because the search does not go on to the second option. Without
// the dash there is no match.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, SkipOption,
    ::testing::Values(SkipCase{"lowerCase7", "-skip7", 7},
                      SkipCase{"atTheEnd", "-NOSOUND -SKIP", 0}, SkipCase{"twelve", "-SKIP12", 1},
                      SkipCase{"letter", "-SKIPX", 0}, SkipCase{"blank", "-SKIP 5", 0},
                      SkipCase{"none", "", 0}, SkipCase{"firstCounts", "-SKIPA -SKIP5", 0},
                      SkipCase{"leadingBlanks", "   -Skip3", 3}, SkipCase{"noDash", "SKIP3", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupScreenTest, ErrorTextsMenuItemsAndTheKeyboard) {
  // One line more than is needed: reading stops after 80, and the extra one causes no error.
  dir.write("data/errs.txt", errorTextLines(80) + "line 81\r\n");
  run(std::nullopt);
  // The texts are counted from 1 to match the error numbers, so entry 0 stays unused.
  EXPECT_EQ(dump["errorTexts"][0], "");
  EXPECT_EQ(dump["errorTexts"][1], "  error text 1 ");
  EXPECT_EQ(dump["errorTexts"][80], "  error text 80 ");
  EXPECT_EQ(dump["menuItems"],
            json::parse(R"(["PLAY GAME","GAME OPTIONS","RECORDING OPTIONS","NAME ENTRY",
      "HELP!!!","QUIT...","","","","","","","","","","","","","","","","","","","","","","","","","","","","","","",
      "","","","",""])"));
  EXPECT_EQ(dump["keyTable"].size(), 257u);
  EXPECT_TRUE(platform::machine().keyboard().handlerInstalled());
  platform::machine().keyboard().press({57, false, ' '});
  // The table is indexed by scan code, and the handler installed by the start-up sets entry 57 as
  // soon as the key goes down.
  EXPECT_EQ(keyTable[57], 1);
}

// The content of the error text file and the error code the start-up should end with, 0 meaning no
// error.
struct ErrorTextCase {
  const char* name;
  std::string file;
  int16_t code;
};
void PrintTo(const ErrorTextCase& c, std::ostream* os) { *os << c.name; }

class ErrorTextFile : public StartupScreenTest,
                      public ::testing::WithParamInterface<ErrorTextCase> {};

TEST_P(ErrorTextFile, NeedsEightyLines) {
  dir.write("data/errs.txt", GetParam().file);
  EXPECT_EQ(errorCodeOf([] { runStartupScreen(); }), GetParam().code);
  // File number 1 is handed out again only if the start-up gave it back, also when it stopped
  // halfway through the file.
  EXPECT_EQ(openRaw("probe.bin"), 1);  // the file was closed either way
}

INSTANTIATE_TEST_SUITE_P(
    Files, ErrorTextFile,
    ::testing::Values(ErrorTextCase{"eighty", errorTextLines(80), 0},
                      ErrorTextCase{"lastWithoutLineEnd", errorTextLines(80, false), 0},
                      ErrorTextCase{"seventyNine", errorTextLines(79), 62},
                      ErrorTextCase{"seventyNineAndAnEmptyEnd", errorTextLines(79, false) + "\r\n",
                                    62},
                      ErrorTextCase{"eightyEmptyLines", std::string(80, '\r'), 0},
                      ErrorTextCase{"empty", "", 62}),
    [](const auto& info) { return std::string(info.param.name); });

// The lone line feed is kept as a character, while the one behind the carriage return belongs to
// the line ending. The extra first line moves the others down by one, so entry 80 holds text 79.
TEST_F(StartupScreenTest, LineFeedWithoutCarriageReturnStaysInTheLine) {
  dir.write("data/errs.txt", "a\nb\r\n" + errorTextLines(79));
  run(std::nullopt);
  EXPECT_EQ(errorTexts[1], "a\nb");
  EXPECT_EQ(errorTexts[80], "  error text 79 ");
}

struct MissingCase {
  const char* name;
  const char* file;
  int16_t code;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingFile : public StartupScreenTest, public ::testing::WithParamInterface<MissingCase> {};

// SetUp has written the complete set of files, so the one removed here is the sole cause of the
// error.
TEST_P(MissingFile, Fails) {
  std::filesystem::remove(dir.path() / GetParam().file);
  EXPECT_EQ(errorCodeOf([] { runStartupScreen(); }), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Files, MissingFile,
                         ::testing::Values(MissingCase{"userConfig", "user.cfg", 53},
                                           MissingCase{"keyboardModule", "data/keyb.prg", 53},
                                           MissingCase{"errorTexts", "data/errs.txt", 53}),
                         [](const auto& info) { return std::string(info.param.name); });

// End to end: what the start-up leaves for the rest of the run, by command line and hardware.
struct RunCase {
  // args are the program's command line; the three numbers are read from the dump at the end of
  // the run.
  const char* name;
  std::vector<std::string> args;
  int skipValue, digitalSoundDisabled, musicEnabled;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class StartupRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(StartupRun, LeavesSettingsSoundFlagsTextsAndKeyTable) {
  TempDir game;
  writeStartupFiles(game);
  std::vector<std::string> args = GetParam().args;
  // The time limit goes in front of the case's own arguments and ends the run. Digital sound is
  // off in these cases, so there is no five-second pause and three seconds are enough to get past
  // the start-up.
  args.insert(args.begin(), {"--max-seconds", "3"});
  const BlimzRun run = runBlimz(game.path(), args, "", {{"BLASTER", ""}});
  EXPECT_EQ(run.dump["playerSettings"]["skipValue"], GetParam().skipValue);
  EXPECT_EQ(run.dump["playerSettings"]["startCash"], 0);
  EXPECT_EQ(run.dump["playerSettings"]["playerName"], "Ann");
  EXPECT_EQ(run.dump["digitalSoundDisabled"], GetParam().digitalSoundDisabled);
  EXPECT_EQ(run.dump["musicEnabled"], GetParam().musicEnabled);
  EXPECT_EQ(run.dump["menuItems"][5], "QUIT...");
  EXPECT_EQ(run.dump["errorTexts"][80], "  error text 80 ");
  // Without a key in the script, the 257 entries must still be 0.
  EXPECT_EQ(run.dump["keyTable"], json(std::vector<int>(257, 0)));
}

// "--fm=off" takes the chip away while "-NOSOUND" is an option of the game; both end with
// musicEnabled 0.
INSTANTIATE_TEST_SUITE_P(Runs, StartupRun,
                         ::testing::Values(RunCase{"plain", {}, 0, 1, 1},
                                           RunCase{"skip7", {"-skip7"}, 7, 1, 1},
                                           RunCase{"skipAtTheEnd", {"-NOSOUND", "-SKIP"}, 0, 1, 0},
                                           RunCase{"skip12", {"-SKIP12"}, 1, 1, 1},
                                           RunCase{"skipLetter", {"-SKIPX"}, 0, 1, 1},
                                           RunCase{"noFmChip", {"--fm=off"}, 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The normal case end to end: the screen during the pause, and the pause ended by a key.
class StartupPauseRun : public ::testing::TestWithParam<bool> {};

// Two views of one run: the dump written at 1 s shows the screen during the pause, and the dump at
// the end shows how far the start-up got.
TEST_P(StartupPauseRun, ShowsTheScreenAndAKeyEndsThePause) {
  const bool key = GetParam();
  TempDir game;
  writeStartupFiles(game);
  const std::string during = (game.path() / "during.json").string();
  // Script times are milliseconds. The key at 1500 falls between the dump and the end at 1800,
  // long before the pause would be over by itself.
  std::string script = "1000 dump " + during + "\n";
  if (key) script += "1500 tap Enter\n";
  script += "1800 end\n";
  const BlimzRun run = runBlimz(game.path(), {}, script, {{"BLASTER", "A220 I7 D1 T4"}});
  const json shown = json::parse(readFile(during));
  EXPECT_EQ(screenRow(shown, 1), kBannerRow + "  ");
  EXPECT_EQ(trimmedRow(shown, 3), kBothSb);
  EXPECT_EQ(trimmedRow(shown, 4), kFmDone);
  EXPECT_EQ(trimmedRow(shown, 5), "");
  EXPECT_EQ(trimmedRow(shown, 6), "Blimz Tobbles Initialised!");
  EXPECT_EQ(screenAttribute(shown, 6, 1), 0x07);
  EXPECT_EQ(shown["digitalSoundDisabled"], 0);
  // The menu labels are filled in after the pause, so an empty first label proves that the
  // start-up was still waiting.
  EXPECT_EQ(shown["menuItems"][0], "");
  // By 1.8 s the start-up has finished only when the key ended the pause.
  EXPECT_EQ(run.dump["menuItems"][0], key ? "PLAY GAME" : "");
}

INSTANTIATE_TEST_SUITE_P(Keys, StartupPauseRun, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "keyAt1500" : "noKey");
});

// One damaged file and the error number that the trap screen should show for it.
struct FailedRun {
  const char* name;
  const char* file;
  std::string bytes;  // empty: the file is removed
  int errorCode;
};
void PrintTo(const FailedRun& c, std::ostream* os) { *os << c.name; }

class StartupFailureRun : public ::testing::TestWithParam<FailedRun> {};

TEST_P(StartupFailureRun, EndsOnTheTrapScreen) {
  TempDir game;
  writeStartupFiles(game);
  if (GetParam().bytes.empty()) {
    std::filesystem::remove(game.path() / GetParam().file);
  } else {
    game.write(GetParam().file, GetParam().bytes);
  }
  const BlimzRun run = runBlimz(game.path(), {}, "", {{"BLASTER", ""}});
  // A trapped error still exits with status 0, so the failure can be seen in the dump but not in
  // the exit status.
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.dump["ending"]["how"], "trap");
  EXPECT_EQ(run.dump["ending"]["errorCode"], GetParam().errorCode);
  const std::string code = std::to_string(GetParam().errorCode);
  EXPECT_EQ(trimmedRow(run.dump, 1), "Some Stupid Error : # " + code);
  const std::string message = "Some Stupid Error : # " + code + " ";
  EXPECT_EQ(screenRow(run.dump, 1).substr(0, message.size()), message);
}

// 79 lines or a user.cfg that stops early run out of input and give 62; a missing file gives 53.
// 32768 is one more than a 16-bit integer can hold and gives 6. The usual settings are appended
// behind it so that the file does not end too soon and give 62 instead.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupFailureRun,
    ::testing::Values(FailedRun{"errorTexts79", "data/errs.txt", errorTextLines(79), 62},
                      FailedRun{"userConfigMissing", "user.cfg", "", 53},
                      FailedRun{"userConfigShort", "user.cfg", "Ann\r\n 1 \r\n", 62},
                      FailedRun{"userConfigOverflow", "user.cfg",
                                "Ann\r\n 32768 \r\n" + previousUserConfig(), 6},
                      FailedRun{"keyboardModuleMissing", "data/keyb.prg", "", 53}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
