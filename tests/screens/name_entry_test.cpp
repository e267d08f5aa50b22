// The name entry through headless runs: typed keys, the width rule with its samples, the
// prompts, and the key table after the keyboard component is back.
#include <gtest/gtest.h>

#include "screens/front_end_game.h"
#include "support/port_trace.h"
#include "support/run_blimz.h"

using namespace testing_support;
using nlohmann::json;

namespace {

// Without a card the menu is up within a second; with one, the start-up screen pauses for 5
// seconds and every sample waits for the DSP. The menu reaches NAME ENTRY after three Downs,
// each once the label is at rest, and a Space.
std::string toNameEntry(int64_t firstMs, int64_t stepMs) {
  std::string script;
  for (int i = 0; i < 3; ++i) script += std::to_string(firstMs + i * stepMs) + " tap Down\n";
  return script + std::to_string(firstMs + 3 * stepMs) + " tap Space\n";
}
const std::string kToNameEntry = toNameEntry(1500, 2000);
constexpr int64_t kTypingMs = 8500;

// Lengths of the samples the DSP was told to play between two moments (the 0x14 command and
// its two length bytes at base 0x220 + 0xC), each the file length - 1.
std::vector<int> sampleLengths(const std::string& trace, int64_t fromUs, int64_t toUs) {
  std::vector<int> lengths, dspBytes;
  for (const PortAccess& a : portAccesses(trace))
    if (a.us >= fromUs && a.us < toUs && a.write && a.port == 0x22C) dspBytes.push_back(a.value);
  for (size_t i = 0; i + 2 < dspBytes.size(); ++i)
    if (dspBytes[i] == 0x14 && i >= 2 && dspBytes[i - 2] == 0x40)
      lengths.push_back(dspBytes[i + 1] + 256 * dspBytes[i + 2]);
  return lengths;
}

constexpr int kClick = kClickSampleBytes - 1;
constexpr int kBuzz = kBuzzSampleBytes - 1;

std::vector<int> clicks(size_t n) { return std::vector<int>(n, kClick); }
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Keys typed one at a time: a single character is typed, a longer word is a key name.
using Keys = std::vector<std::string>;

Keys characters(const std::string& text) {
  Keys keys;
  for (char c : text) keys.push_back(std::string(1, c));
  return keys;
}
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string keyLines(const Keys& keys, int64_t firstMs, int64_t stepMs) {
  std::string script;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string at = std::to_string(firstMs + static_cast<int64_t>(i) * stepMs);
    script +=
        keys[i].size() == 1 ? at + " type \"" + keys[i] + "\"\n" : at + " tap " + keys[i] + "\n";
  }
  return script;
}

struct TypingCase {
  const char* name;
  Keys keys;
  std::string expectedName;
  std::vector<int> samples;
};
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class NameEntry : public ::testing::TestWithParam<TypingCase> {};

// With a card: the start-up pauses 5 seconds and each sample may wait on the DSP, so keys
// come 3 seconds apart, one sample or two at most each.
TEST_P(NameEntry, TypedKeysMakeTheNameWithTheirSamples) {
  TempDir game, work;
  writeFrontEndGame(game, "AB Z\r\n");
  const auto trace = work.path() / "trace.txt";
  const auto during = (work.path() / "during.json").string();
  constexpr int64_t kStepMs = 3000, kTypingFromMs = 19500;
  const Keys keys = GetParam().keys + Keys{"Enter"};
  const std::string script =
      toNameEntry(9000, kStepMs) + std::to_string(kTypingFromMs - 500) + " dump " + during + "\n" +
      keyLines(keys, kTypingFromMs, kStepMs) +
      std::to_string(kTypingFromMs + static_cast<int64_t>(keys.size()) * kStepMs) + " end\n";
  const BlimzRun run = runBlimz(game.path(), {"--trace-ports", trace.string()}, script);
  ASSERT_EQ(run.dump["ending"]["how"], "script-end") << run.stderrText;
  const json before = readDump(during);
  EXPECT_EQ(before["nameEntry"]["name"], "");
  EXPECT_EQ(before["screen"]["mode"], "Graphics320x200");
  // Back in the menu, with the name taken over.
  EXPECT_EQ(run.dump.value(json::json_pointer("/playerSettings/playerName"), std::string("(none)")),
            GetParam().expectedName);
  EXPECT_EQ(run.dump["nameEntry"]["name"], GetParam().expectedName);
  EXPECT_EQ(run.dump["nameEntry"]["nameWidth"], textWidth(GetParam().expectedName));
  EXPECT_EQ(run.dump["mainMenu"]["selectedItem"], 0);
  // From the prompts to the Enter; the menu's jingle follows.
  const int64_t enterMs = kTypingFromMs + static_cast<int64_t>(keys.size() - 1) * kStepMs;
  EXPECT_EQ(sampleLengths(readFile(trace), (kTypingFromMs - 500) * 1000, (enterMs + 100) * 1000),
            GetParam().samples);
}

INSTANTIATE_TEST_SUITE_P(
    Typing, NameEntry,
    ::testing::Values(
        TypingCase{"LowerCaseIsUpperCased", characters("ab1!"), "AB1!", clicks(4)},
        TypingCase{"EnterAtOnceGivesTheEmptyName", {}, "", {}},
        TypingCase{"BackspaceOnEmptyBuzzes", {"Backspace"}, "", {kBuzz}},
        TypingCase{"BackspaceRemovesTheLastCharacter",
                   characters("XY Z") + Keys{"Backspace", "Backspace"}, "XY",
                   clicks(4) + std::vector<int>{kBuzz, kBuzz}},
        TypingCase{"TwentyFourBlanksAndNoMore", characters(std::string(25, ' ')),
                   std::string(24, ' '), clicks(25) + std::vector<int>{kBuzz}},
        // 192 + 7 = 199 is taken, 199 + 4 is not; after a backspace 192 + 8 = 200 is refused too.
        TypingCase{"WidthStaysBelow200",
                   characters(std::string(24, ' ') + "$!") + Keys{"Backspace"} + characters("DC"),
                   std::string(24, ' ') + "C",
                   clicks(25) + std::vector<int>{kClick, kBuzz, kBuzz, kClick, kBuzz, kClick}},
        TypingCase{
            "IgnoredKeys", Keys{"Esc", "Tab", "Up", "Left", "F1"} + characters("[_~`"), "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NameEntry, DrawsUpperCasePromptsAndRedrawsTheNameLine) {
  TempDir game, work;
  writeFrontEndGame(game, "AB Z\r\n");
  const auto typedDump = (work.path() / "typed.json").string();
  const auto erasedDump = (work.path() / "erased.json").string();
  const std::string script = kToNameEntry + std::to_string(kTypingMs) + " type \"ab\"\n" +
                             "+500 dump " + typedDump + "\n+100 tap Backspace\n+300 dump " +
                             erasedDump + "\n+100 end\n";
  const BlimzRun run = runBlimz(game.path(), {"--sb=off"}, script);
  ASSERT_EQ(run.dump["ending"]["how"], "script-end") << run.stderrText;
  const auto shown = videoMemory(readDump(typedDump));
  const auto at = [](const std::vector<uint8_t>& s, int x, int y) {
    return s.at(static_cast<size_t>(y * 320 + x));
  };
  EXPECT_EQ(at(shown, 0, 5), glyphInkColour('S'));   // "So ... you want to have a name ?"
  EXPECT_EQ(at(shown, 0, 25), glyphInkColour('W'));  // "What'll it be ???"
  EXPECT_EQ(at(shown, glyphWidthOf('S'), 5), glyphInkColour('O'));
  EXPECT_EQ(at(shown, 0, 45), glyphInkColour('A'));
  const int b = glyphWidthOf('A');
  EXPECT_EQ(at(shown, b, 45), glyphInkColour('B'));
  const auto erased = videoMemory(readDump(erasedDump));
  EXPECT_EQ(at(erased, 0, 45), glyphInkColour('A'));
  for (int x = b; x < b + 24; ++x)
    for (int y = 40; y <= 56; ++y) ASSERT_EQ(at(erased, x, y), 0) << x << "," << y;
}

TEST(NameEntry, KeyTableIsClearedOnReturnAndTheMusicPlaysMeanwhile) {
  TempDir game, work;
  writeFrontEndGame(game, "AB Z\r\n");
  const auto trace = work.path() / "trace.txt";
  const auto during = (work.path() / "during.json").string();
  // The Space that chose the entry is released while the component is away.
  const std::string script =
      "1500 tap Down\n3500 tap Down\n5500 tap Down\n7500 press Space\n9000 release Space\n" +
      std::to_string(kTypingMs) + " dump " + during + "\n10000 tap Enter\n10500 end\n";
  const BlimzRun run = runBlimz(game.path(), {"--sb=off", "--trace-ports", trace.string()}, script);
  ASSERT_EQ(run.dump["ending"]["how"], "script-end") << run.stderrText;
  EXPECT_EQ(readDump(during)["keyTable"][57], 1);
  for (int k = 0; k <= 128; ++k) EXPECT_EQ(run.dump["keyTable"][k], 0) << k;
  // Rows of hbeat.ztk are played while the loop waits for keys.
  int fmWrites = 0;
  for (const PortAccess& a : portAccesses(readFile(trace)))
    if (a.us > kTypingMs * 1000 && a.us < 9900000 && a.write && a.port == 0x389) ++fmWrites;
  EXPECT_GT(fmWrites, 8);
}

TEST(NameEntry, TakesKeysAlreadyWaitingInTheBuffer) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  // The X ends the start-up screen's pause and stays in the BIOS buffer; the menu's keyboard
  // component keeps every later key from it.
  const BlimzRun run =
      runBlimz(game.path(), {},
               "1000 type \"x\"\n" + toNameEntry(3000, 2000) + "+1000 tap Enter\n+1000 end\n");
  ASSERT_EQ(run.dump["ending"]["how"], "script-end") << run.stderrText;
  EXPECT_EQ(run.dump["nameEntry"]["name"], "X");
  EXPECT_EQ(run.dump["playerSettings"]["playerName"], "X");
}

}  // namespace
