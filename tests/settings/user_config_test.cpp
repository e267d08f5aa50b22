// user.cfg: the item rules of the reader, the 24 lines of the writer, and a round trip.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <vector>

#include "digital/sample_playback.h"
#include "digital/sound_blaster.h"
#include "fm/fm_chip.h"
#include "platform/platform.h"
#include "settings/player_settings.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

// Checks readUserConfig and writeUserConfig against the globals playerSettings and
// soundBlasterConfig. Many tests load those globals through setFields, run the reader or the
// writer on user.cfg in the fixture's directory, then compare currentFields or the file's bytes
// with the expected ones. Expected reads start from one well-formed file: standardLines gives its
// text, standardFields its values, and small helpers change a line of the one and a field of the
// other. Item i of the numbers belongs to line i + 2, so currentFields and setFields must keep the
// same order.
constexpr int kNumberItems = 23;  // lines 2..24
// No read case expects this number in a field that was read, so finding it shows that the reader
// left the field alone.
constexpr int32_t kKept = -7;     // what every field holds before a read
constexpr int kStartCashItem = 13;

// The fields in the order the reader fills them: the name, then lines 2..24.
struct Fields {
  std::string name;
  std::array<int32_t, kNumberItems> numbers{};
  bool operator==(const Fields&) const = default;
};

// Lets a failed EXPECT_EQ print the name and all the numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Fields& f) {
  out << '"' << f.name << '"';
  for (const int32_t n : f.numbers) out << ' ' << n;
  return out;
}

// The braces fill the array by position, so option10 must stay before option11 here, as the reader
// takes them; the writer's order differs.
Fields currentFields() {
  const auto& s = playerSettings;
  const auto& sb = soundBlasterConfig;
  return {s.playerName, {s.option1,      s.option2,       s.option3,        s.option4,
                         s.option5,      s.option6,       s.option7,        s.option8,
                         s.option9,      s.option10,      s.option11,       s.option12,
                         s.option13,     s.startCash,     s.skipValue,      digitalSoundDisabled,
                         musicEnabled,   sb.irq,          sb.dmaChannel,    sb.basePort,
                         sb.dmaPagePort, sb.dmaCountPort, sb.dmaAddressPort}};
}

void setFields(const Fields& f) {
  auto& s = playerSettings;
  auto& sb = soundBlasterConfig;
  // Narrows to 16 bits, so test values for these fields must lie in -32768..32767 to compare equal
  // afterwards.
  auto n = [&](int i) { return static_cast<int16_t>(f.numbers[static_cast<size_t>(i)]); };
  s.playerName = f.name;
  s.option1 = n(0), s.option2 = n(1), s.option3 = n(2), s.option4 = n(3), s.option5 = n(4);
  s.option6 = n(5), s.option7 = n(6), s.option8 = n(7), s.option9 = n(8), s.option10 = n(9);
  s.option11 = n(10), s.option12 = n(11), s.option13 = n(12);
  // Bypasses n(): narrowed to 16 bits, 5000000 would arrive as 19264.
  s.startCash = f.numbers[kStartCashItem];
  s.skipValue = n(14), digitalSoundDisabled = n(15), musicEnabled = n(16);
  sb.irq = n(17), sb.dmaChannel = n(18), sb.basePort = n(19), sb.dmaPagePort = n(20);
  sb.dmaCountPort = n(21), sb.dmaAddressPort = n(22);
}

Fields keptFields() {
  Fields f{"kept", {}};
  f.numbers.fill(kKept);
  return f;
}

// A well-formed file: line 1 "Zed", line k (2..24) the number 100 + k, startCash 5000000.
std::vector<std::string> standardLines() {
  std::vector<std::string> lines{"Zed"};
  for (int line = 2; line <= 24; ++line)
    lines.push_back(line == 15 ? " 5000000 " : " " + std::to_string(100 + line) + " ");
  return lines;
}

Fields standardFields() {
  Fields f{"Zed", {}};
  for (int i = 0; i < kNumberItems; ++i) f.numbers[static_cast<size_t>(i)] = 100 + i + 2;
  f.numbers[kStartCashItem] = 5000000;
  return f;
}

// The last line gets a line end too; a case that wants none has to cut the final two characters.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::string firstLines(int count) {
  auto lines = standardLines();
  // The count may not go above 24, since resize would then add empty lines, which the reader takes
  // as items.
  lines.resize(static_cast<size_t>(count));
  return joined(lines);
}

// Lines count from 1. The text goes in unescaped, so a comma or a quote in it can change how many
// items the file holds.
std::string withLine(int line, const std::string& text) {
  auto lines = standardLines();
  lines[static_cast<size_t>(line - 1)] = text;
  return joined(lines);
}

Fields withNumber(Fields f, int line, int32_t value) {
  f.numbers[static_cast<size_t>(line - 2)] = value;
  return f;
}

// The fields after a read that failed at the item of `line`: earlier ones read, the rest kept.
Fields failedAt(const Fields& read, int line) {
  Fields f = keptFields();
  if (line > 1) f.name = read.name;
  for (int i = 0; i + 2 < line; ++i)
    f.numbers[static_cast<size_t>(i)] = read.numbers[static_cast<size_t>(i)];
  return f;
}

// One file image with the error code it raises, 0 for none, and the fields afterwards. The name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ReadCase {
  const char* name;
  std::string file;
  int16_t code;
  Fields expected;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadUserConfig : public MachineTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadUserConfig, FillsTheFieldsByTheItemRules) {
  const ReadCase& c = GetParam();
  dir.write("user.cfg", c.file);
  // The settings are globals, so they are overwritten before the read; otherwise a leftover value
  // could pass for one that was read.
  setFields(keptFields());
  EXPECT_EQ(errorCodeOf([] { readUserConfig(); }), c.code);
  EXPECT_EQ(currentFields(), c.expected);
  closeAllFiles();
}

// A file whose items all fit 16 bits, so that they may move to other fields: line k holds 100 + k.
std::vector<std::string> movableLines() {
  auto lines = standardLines();
  lines[14] = " 115 ";
  return lines;
}

// For replacements of a line that may shift the later items, which withLine's large cash value
// would stop with an error.
std::string movableWithLine(int line, const std::string& text) {
  auto lines = movableLines();
  lines[static_cast<size_t>(line - 1)] = text;
  return joined(lines);
}

Fields movableFields() { return withNumber(standardFields(), 15, 115); }

Fields nameCommaFields() {
  // "Bob,Smith": the name is cut at the comma, "Smith" is option1 (no number: 0), and every
  // later item is read one line late; line 24 is never read.
  Fields f{"Bob", {}};
  // Item i now comes from line i + 1: option2 gets 102, startCash 114 and the last item 123. The
  // loop starts at 1 because option1 keeps its 0.
  for (int i = 1; i < kNumberItems; ++i) f.numbers[static_cast<size_t>(i)] = 100 + i + 1;
  return f;
}

Fields named(Fields f, const std::string& name) {
  f.name = name;
  return f;
}

std::string unclosedQuoteFile() { return withLine(1, "\"Zed"); }

// Code 62 is expected where the file ends before an item is found, and code 6 where a number does
// not fit its field. An item without leading digits reads as 0 and is no error. In the failing
// cases failedAt pins down that earlier fields are already changed, so a failed read is not
// undone.
const ReadCase kReadCases[] = {
    {"standard", joined(standardLines()), 0, standardFields()},
    {"emptyLine5", withLine(5, ""), 0, withNumber(standardFields(), 5, 0)},
    {"blanksOnlyLine5", withLine(5, "     "), 0, withNumber(standardFields(), 5, 0)},
    {"twentyThreeLines", firstLines(23), 62, failedAt(standardFields(), 24)},
    {"emptyFile", "", 62, keptFields()},
    {"onlyBlanks", "    ", 62, keptFields()},
    {"nameWithComma", movableWithLine(1, "Bob,Smith"), 0, nameCommaFields()},
    // The same name with the cash a launch writes when option1 is 0: the cash line falls on
    // skipValue, which cannot hold it.
    {"nameWithCommaAndCash", withLine(1, "Bob,Smith"), 6, failedAt(nameCommaFields(), 16)},
    {"nameOfBlanksOnly", withLine(1, "     "), 0, named(standardFields(), "")},
    {"nameBlanksAround", withLine(1, "   Al Bo   "), 0, named(standardFields(), "Al Bo")},
    {"quotedNameWithComma", withLine(1, "\"Al, Bo\""), 0, named(standardFields(), "Al, Bo")},
    {"quotedNameBlanksKept", withLine(1, "\"  Al  \"  "), 0, named(standardFields(), "  Al  ")},
    {"quotedNameUnclosed", unclosedQuoteFile(), 62,
     failedAt(named(standardFields(), unclosedQuoteFile().substr(1)), 2)},
    {"startCashFiveMillion", withLine(15, "5000000"), 0, standardFields()},
    {"startCashLargest", withLine(15, "2147483647"), 0,
     withNumber(standardFields(), 15, 2147483647)},
    {"startCashSmallest", withLine(15, "-2147483648"), 0,
     withNumber(standardFields(), 15, -2147483647 - 1)},
    {"startCashTooLarge", withLine(15, "2147483648"), 6, failedAt(standardFields(), 15)},
    {"largest", withLine(7, " 32767 "), 0, withNumber(standardFields(), 7, 32767)},
    {"oneTooLarge", withLine(7, " 32768 "), 6, failedAt(standardFields(), 7)},
    {"smallest", withLine(7, "-32768 "), 0, withNumber(standardFields(), 7, -32768)},
    {"oneTooSmall", withLine(7, "-32769 "), 6, failedAt(standardFields(), 7)},
    {"manyDigits", withLine(24, "99999999999999999999999"), 6, failedAt(standardFields(), 24)},
    {"plusSign", withLine(3, "+12"), 0, withNumber(standardFields(), 3, 12)},
    {"noNumber", withLine(3, "abc"), 0, withNumber(standardFields(), 3, 0)},
    {"digitsThenLetters", withLine(3, "12abc"), 0, withNumber(standardFields(), 3, 12)},
    {"lastLineWithoutLineEnd",
     joined(standardLines()).substr(0, joined(standardLines()).size() - 2), 0, standardFields()},
    // Shapes the fuzzer of the item reader found (make fuzz), each on an otherwise sound file.
    {"emptyQuotedName", movableWithLine(1, "\"\""), 0, named(movableFields(), "")},
    {"nameEndsAtALoneCarriageReturn", movableWithLine(1, "\r"), 0, named(nameCommaFields(), "")},
    {"nameIsALoneComma", movableWithLine(1, ","), 0, named(nameCommaFields(), "")},
    {"textAfterTheClosingQuote", movableWithLine(1, "\"l\"A"), 0, named(nameCommaFields(), "l")},
    {"zeroByteInName", movableWithLine(1, std::string("A\0B", 3)), 0,
     named(movableFields(), std::string("A\0B", 3))},
    {"quotedNumberIsNoNumber", movableWithLine(3, "\"7\""), 0, withNumber(movableFields(), 3, 0)},
    {"lineFeedInsideANumber", movableWithLine(3, "7\n8"), 0, withNumber(movableFields(), 3, 7)},
    {"itemsBeyond24Unread", joined(standardLines()) + "junk,\"\r\n99999999\r\n", 0,
     standardFields()},
};

INSTANTIATE_TEST_SUITE_P(Files, ReadUserConfig, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TwoNumbersOnALine : public MachineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TwoNumbersOnALine, SplitAtTheCommaOrTheBlank) {
  auto lines = movableLines();
  lines[1] = GetParam();
  lines.pop_back();  // the extra item makes up for the last line
  dir.write("user.cfg", joined(lines));
  readUserConfig();
  EXPECT_EQ(playerSettings.option1, 1);
  EXPECT_EQ(playerSettings.option2, 2);
  EXPECT_EQ(playerSettings.option3, 103);
  EXPECT_EQ(soundBlasterConfig.dmaAddressPort, 123);
}

INSTANTIATE_TEST_SUITE_P(Lines, TwoNumbersOnALine,
                         ::testing::Values("1,2", "1 2", "1 , 2", "  1,  2  "));

// Line n (1-based) of a written file, with its line end.
std::string lineOf(const std::string& text, int n) {
  size_t at = 0;
  for (int i = 1; i < n; ++i) at = text.find("\r\n", at) + 2;
  return text.substr(at, text.find("\r\n", at) + 2 - at);
}

class UserConfigFile : public MachineTest {};

TEST_F(UserConfigFile, MissingIs53) {
  EXPECT_EQ(errorCodeOf([] { readUserConfig(); }), 53);
}

TEST_F(UserConfigFile, CarriageReturnWithoutLineFeedStillEndsAnItem) {
  std::string text = joined(standardLines());
  text.erase(text.find("\r\n 103") + 1, 1);
  dir.write("user.cfg", text);
  readUserConfig();
  EXPECT_EQ(currentFields(), standardFields());
}

// Handles are given out lowest first, so a file left open would hold handle 1.
TEST_F(UserConfigFile, IsClosedAfterAReadThatFailedOrWorked) {
  dir.write("user.cfg", "Zed\r\n 1 \r\n");
  EXPECT_EQ(errorCodeOf([] { readUserConfig(); }), 62);
  EXPECT_EQ(openRaw("probe.bin"), 1);
  // Gives handle 1 back; with the probe still open, the second check could not get it.
  closeAllFiles();
  dir.write("user.cfg", joined(standardLines()));
  readUserConfig();
  EXPECT_EQ(openRaw("probe.bin"), 1);
  closeAllFiles();
}

// The bytes written, built line by line from the writer's order: option11 before option10.
TEST_F(UserConfigFile, WritesTheTwentyFourLinesByteForByte) {
  Fields f{"Ann, \"B\"", {}};
  // Signs alternate and sizes differ, giving 0, -37, 74, -111 and so on, so a swapped line or a
  // lost sign shows in the bytes.
  for (int i = 0; i < kNumberItems; ++i)
    f.numbers[static_cast<size_t>(i)] = (i % 2 ? -1 : 1) * (i * 37);
  f.numbers[kStartCashItem] = 5000000;
  setFields(f);
  writeUserConfig();
  // This name holds both a comma and quotes and is expected without added ones, unlike the plain
  // comma case of WrittenName.
  std::string expected = "Ann, \"B\"\r\n";
  const std::array<int, kNumberItems> order{0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 9, 11,
                                            12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  for (const int i : order) {
    const int32_t v = f.numbers[static_cast<size_t>(i)];
    // A number that is not negative has a blank in the sign's place, and a blank follows the
    // digits: 74 gives " 74 " and -37 gives "-37 ". Widening before the negation keeps even the
    // smallest int32_t in range.
    expected += (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -int64_t{v} : v) + " \r\n";
  }
  EXPECT_EQ(readFile(dir.path() / "user.cfg"), expected);
}

struct NumberImage {
  const char* name;
  int32_t value;
  const char* bytes;
};
void PrintTo(const NumberImage& c, std::ostream* os) { *os << c.name; }

class WrittenNumber : public MachineTest, public ::testing::WithParamInterface<NumberImage> {};

// The same bytes are expected from a 16-bit field and from the 32-bit startCash. Values in the
// table must therefore fit 16 bits; the 32-bit limits have their own test below.
TEST_P(WrittenNumber, IsSignPositionDigitsBlankLineEnd) {
  Fields f = keptFields();
  f.numbers[0] = GetParam().value;               // line 2
  f.numbers[kStartCashItem] = GetParam().value;  // line 15
  setFields(f);
  writeUserConfig();
  const std::string text = readFile(dir.path() / "user.cfg");
  EXPECT_EQ(lineOf(text, 2), GetParam().bytes);
  EXPECT_EQ(lineOf(text, 15), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Values, WrittenNumber,
                         ::testing::Values(NumberImage{"zero", 0, "\x20\x30\x20\r\n"},
                                           NumberImage{"cardPort544", 544, " 544 \r\n"},
                                           NumberImage{"minusOne", -1, "\x2D\x31\x20\r\n"},
                                           NumberImage{"largest", 32767, " 32767 \r\n"},
                                           NumberImage{"smallest", -32768, "-32768 \r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserConfigFile, LargestAndSmallestStartCash) {
  // The smallest value is written as a subtraction because 2147483648 does not fit an int, and the
  // list needs both elements to have one type.
  for (const int32_t cash : {2147483647, -2147483647 - 1}) {
    playerSettings.startCash = cash;
    writeUserConfig();
    EXPECT_EQ(lineOf(readFile(dir.path() / "user.cfg"), 15),
              cash > 0 ? " 2147483647 \r\n" : "-2147483648 \r\n");
  }
}

TEST_F(UserConfigFile, RoundTripTradesOption10AndOption11Only) {
  Fields f{"Player One", {}};
  // The values fall from 1000 to -694 and are all different, so any other pair of traded fields
  // would be noticed.
  for (int i = 0; i < kNumberItems; ++i) f.numbers[static_cast<size_t>(i)] = 1000 - 77 * i;
  f.numbers[kStartCashItem] = 5000000;
  setFields(f);
  writeUserConfig();
  // Wipes the settings between write and read, so that the values compared below can only come
  // from the file.
  setFields(keptFields());
  readUserConfig();
  std::swap(f.numbers[9], f.numbers[10]);
  EXPECT_EQ(currentFields(), f);
}

// Names that would not read back unquoted are written in quotes and come back whole; the
// others are written byte for byte.
struct NameImage {
  const char* name;
  std::string playerName;
  std::string line1;
};
void PrintTo(const NameImage& c, std::ostream* os) { *os << c.name; }

class WrittenName : public MachineTest, public ::testing::WithParamInterface<NameImage> {};

TEST_P(WrittenName, ReadsBackAsItWasWritten) {
  Fields f = keptFields();
  f.name = GetParam().playerName;
  setFields(f);
  writeUserConfig();
  // Comparing two bytes beyond line1 proves that the line ends there: for Bob,Smith in quotes, 11
  // characters and the line end make 13 bytes.
  EXPECT_EQ(readFile(dir.path() / "user.cfg").substr(0, GetParam().line1.size() + 2),
            GetParam().line1 + "\r\n");
  setFields(Fields{"other", {}});
  readUserConfig();
  std::swap(f.numbers[9], f.numbers[10]);
  EXPECT_EQ(currentFields(), f);
}

// Quotes are expected round a comma, outer blanks or a carriage return, which the reader would
// otherwise split at, trim or end the name at. An empty name and one with quotes only inside it
// stay bare.
INSTANTIATE_TEST_SUITE_P(
    Names, WrittenName,
    ::testing::Values(NameImage{"plain", "Player One", "Player One"}, NameImage{"empty", "", ""},
                      NameImage{"quoteInside", "Al \"B\"", "Al \"B\""},
                      NameImage{"comma", "Bob,Smith", "\"Bob,Smith\""},
                      NameImage{"leadingBlanks", "  Lead", "\"  Lead\""},
                      NameImage{"trailingBlanks", "Trail  ", "\"Trail  \""},
                      NameImage{"blanksOnly", "   ", "\"   \""},
                      NameImage{"carriageReturn", "A\rB", "\"A\rB\""},
                      // Code page 437 letters above 127, whatever the
                      // signedness of char on the host.
                      NameImage{"highBytes", "M\x81ller \x84\xE1", "M\x81ller \x84\xE1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserConfigFile, ReplacesALongerFile) {
  // The old file has the name in capitals and 5000 bytes, against 117 in the new one. The check
  // thus fails if the writer makes a second file beside it or leaves old bytes at the end.
  dir.write("USER.CFG", std::string(5000, 'x'));
  Fields zero{"", {}};
  setFields(zero);
  writeUserConfig();
  std::string expected = "\r\n";
  for (int i = 0; i < kNumberItems; ++i) expected += " 0 \r\n";
  EXPECT_EQ(readFile(dir.path() / "USER.CFG"), expected);
}

// With folder set, a directory stands in the file's place; otherwise it is a read-only file with
// known contents.
struct WriteRefusal {
  const char* name;
  bool folder;
};
void PrintTo(const WriteRefusal& c, std::ostream* os) { *os << c.name; }

class UnwritableUserConfig : public MachineTest,
                             public ::testing::WithParamInterface<WriteRefusal> {};

TEST_P(UnwritableUserConfig, Is75AndKeepsTheOldFile) {
  const auto path = dir.path() / "user.cfg";
  if (GetParam().folder) {
    std::filesystem::create_directory(path);
  } else {
    dir.write("user.cfg", "old");
    ::chmod(path.c_str(), 0444);
  }
  EXPECT_EQ(errorCodeOf([] { writeUserConfig(); }), 75);
  // Only the read-only case has old contents to compare; for the folder, the last check shows that
  // it is still a directory.
  if (!GetParam().folder) {
    EXPECT_EQ(readFile(path), "old");
  }
  EXPECT_EQ(std::filesystem::is_directory(path), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableUserConfig,
                         ::testing::Values(WriteRefusal{"readOnly", false},
                                           WriteRefusal{"folder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
