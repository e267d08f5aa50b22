// blimztool check: each broken copy of the demo set is reported with exactly its problem,
// in words that name the file and what was expected.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "support/run_blimz.h"
#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;

// Breaks a generated demo set in known ways, runs the tool's check command over it and looks for
// telling fragments in the output. Two tables pair each breakage with the fragments wanted, and
// checkBrokenCopy gives each case a fresh copy so that breakages cannot add up. One test lets them
// add up on purpose: it applies the whole first table to a single set and counts the problems. The
// small builders make file bytes that are well formed apart from the point under test.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Reads the whole file, lets `change` alter the bytes in place and writes them back over the old
// content, so a change may also shorten or lengthen the file.
void edit(const fs::path& path, const std::function<void(std::string&)>& change) {
  std::string bytes = readFile(path);
  change(bytes);
  writeBytes(path, bytes);
}

// Low byte first, for values that fit 16 bits: 17004 is 0x426C and gives 6C 42. The braces build a
// string of exactly two characters, so a zero byte is kept.
std::string le16(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// The explicit length 5 keeps the zero bytes, which would otherwise end the literal. With the two
// length bytes the header is 7 bytes, which is why the edits of picture files below start at 7 + y
// * 320 + x. The data may be at most 65535 bytes; a full picture is 64000.
std::string imageFile(const std::string& data) {
  return std::string("\xFD\0\0\0\0", 5) + le16(static_cast<int>(data.size())) + data;
}

// A song of the header, the two skipped bytes, the order list and the slot flags given;
// every "Y" slot gets eight empty channel streams.
std::string song(const std::string& order, const std::string& flags) {
  std::string bytes = "This is Zonkotrack!" + std::string(2, '\0');
  // The order list's length is stored less one, so a list of one entry gives 0. The list must not
  // be empty.
  bytes += static_cast<char>(order.size() - 1);
  bytes += order;
  for (char flag : flags) {
    bytes += flag;
    if (flag == 'Y') bytes += std::string(8, '\x40');
  }
  return bytes;
}

// A font sheet of plain bars: every glyph 3 columns of ink and one empty column, except
// the upper band's glyph at wideIndex, which is wideColumns of ink, and the letters, which
// are letterColumns.
std::string fontSheet(int wideIndex, int wideColumns, int letterColumns = 3) {
  // One byte a pixel, 320 by 200, all background until the bands are drawn.
  std::string pixels(64000, '\0');
  // Draws one row of glyphs from the left edge, each followed by an empty column that parts it
  // from the next. A row must stay within 320 columns or it runs on into the next pixel line: 26
  // letters of 11 columns take 26 * 12 = 312.
  auto band = [&](int glyphs, int top, int bottom, int wide, int columns) {
    int x = 0;
    for (int j = 0; j < glyphs; ++j) {
      const int width = j == wide ? wideColumns : columns;
      for (int y = top; y <= bottom; ++y)
        for (int i = 0; i < width; ++i) pixels[static_cast<size_t>(y * 320 + x + i)] = 15;
      x += width + 1;
    }
  };
  // The upper band starts at '!', so index 2 is '#' and '.' is index 13. In the lower band -1
  // matches no glyph, so all 26 letters get the same width.
  band(32, 164, 172, wideIndex, 3);
  band(26, 183, 195, -1, letterColumns);
  return imageFile(pixels);
}

// One way to spoil a demo set. `breakIt` gets the root folder of the set and changes it on disk;
// `what` labels the case in a failure.
struct Broken {
  const char* what;
  std::function<void(const fs::path&)> breakIt;
  std::vector<std::string> expected;  // fragments of the one problem line
};

// The table is built on the first call and shared afterwards. Its cases are also applied one after
// another to a single set, so a new one must not hide or undo another's problem. The two edits of
// menu.bin, for instance, touch separate columns: x = 300 and x below 237.
const std::vector<Broken>& brokenCopies() {
  static const std::vector<Broken> kCases{
      {"short palette",
       [](const fs::path& d) { fs::resize_file(d / "graphics/blimztit.pal", 700); },
       {"graphics\\blimztit.pal: ", "only 700 bytes", "768", "error 5"}},
      {"oversized frame",
       [](const fs::path& d) {
         // The first field is the width times 8. 170 by 100 pixels and the two size fields make
         // 17000 + 4 = 17004 data bytes.
         writeBytes(d / "intro/intro003.zfr",
                    imageFile(le16(170 * 8) + le16(100) + std::string(17000, '\1')));
       },
       {"intro\\intro003.zfr: ", "17004 data bytes", "16020-byte frame buffer"}},
      {"lower-case letter in the scroller text",
       [](const fs::path& d) { edit(d / "data/scroll.txt", [](std::string& s) { s[4] = 'e'; }); },
       {"data\\scroll.txt: ", "position 5", "'e'", "lower-case", "error 9"}},
      {"glyph too wide",
       [](const fs::path& d) { writeBytes(d / "graphics/buy.bin", fontSheet(2, 25)); },
       {"graphics\\buy.bin: ", "upper band", "'#'", "26 pixels wide", "at most 22"}},
      {"prompt wider than the screen",
       [](const fs::path& d) { writeBytes(d / "graphics/buy.bin", fontSheet('.' - '!', 10, 11)); },
       {"graphics\\buy.bin: ", "prompt", "SO ... YOU WANT TO HAVE A NAME ?", "341 pixels",
        "error 5"}},
      {"bad song magic",
       [](const fs::path& d) { edit(d / "sound/hbeat.ztk", [](std::string& s) { s[8] = 'z'; }); },
       {"sound\\hbeat.ztk: ", "This is Zonkotrack!", "error 53"}},
      {"slot 16 marked",
       [](const fs::path& d) {
         // Slots count from 0: the first "Y" is slot 0, the fifteen "N" are slots 1 to 15, and the
         // last "Y" is slot 16.
         writeBytes(d / "sound/opt-x.ztk",
                    song(std::string(1, '\0'), "Y" + std::string(15, 'N') + "Y"));
       },
       {"sound\\opt-x.ztk: ", "slot 16", "\"Y\"", "error 9"}},
      {"too few error texts",
       [](const fs::path& d) {
         // Drops the last line. The search starts at size - 3 to pass over the final line end at
         // size - 2, and the + 2 keeps the line end before the dropped line, so 80 complete lines
         // become 79.
         edit(d / "data/errs.txt",
              [](std::string& s) { s.erase(s.rfind("\r\n", s.size() - 3) + 2); });
       },
       {"data\\errs.txt: ", "79 lines", "80", "error 62"}},
      {"user.cfg of 23 lines",
       [](const fs::path& d) {
         edit(d / "user.cfg", [](std::string& s) { s.erase(s.rfind("\r\n", s.size() - 3) + 2); });
       },
       {"user.cfg: ", "item 24", "error 62"}},
      {"option beyond the screen edge",
       [](const fs::path& d) {
         // The spaces on both sides keep the search from matching 400 inside a longer number.
         edit(d / "user.cfg", [](std::string& s) { s.replace(s.find(" 400 "), 5, " 2000 "); });
       },
       {"user.cfg: ", "line 9", "option8 = 2000", "position 125", "error 5"}},
      {"sample too long",
       [](const fs::path& d) { writeBytes(d / "sound/buy.snd", std::string(40000, '\x80')); },
       {"sound\\buy.snd: ", "40000 bytes", "32767"}},
      {"gap in the frames",
       [](const fs::path& d) { fs::remove(d / "intro/intro005.zfr"); },
       {"intro\\intro006.zfr: ", "never shown", "intro005.zfr"}},
      {"short instrument bank",
       [](const fs::path& d) { fs::resize_file(d / "sound/instrmnt.dat", 5772); },
       {"sound\\instrmnt.dat: ", "5772 bytes", "value 10 of instrument 250", "error 5"}},
      {"order entry without its pattern",
       [](const fs::path& d) {
         // The order list names patterns 0 and 1, but the single flag marks only slot 0 as
         // present. The length 2 is needed because the list begins with a zero byte.
         writeBytes(d / "sound/intro.ztk", song(std::string("\0\1", 2), "Y"));
       },
       {"sound\\intro.ztk: ", "order entry 1", "pattern 1", "does not hold"}},
      {"picture in the label band",
       [](const fs::path& d) {
         edit(d / "graphics/blimztit.bin", [](std::string& s) { s[7 + 50 * 320 + 100] = 7; });
       },
       {"graphics\\blimztit.bin: ", "label band", "(100, 50)"}},
      {"cursor that leaves a trail",
       [](const fs::path& d) {
         edit(d / "graphics/menu.bin", [](std::string& s) { s[7 + 24 * 320 + 300] = 14; });
       },
       {"graphics\\menu.bin: ", "cursor", "top or bottom row"}},
      {"option labels too dark",
       [](const fs::path& d) {
         // Recolours only what is already ink, so the labels keep their shapes and just their
         // colour is at issue.
         edit(d / "graphics/menu.bin", [](std::string& s) {
           for (int y = 24; y < 200; ++y)
             for (int x = 0; x < 237; ++x)
               if (s[static_cast<size_t>(7 + y * 320 + x)] != 0)
                 s[static_cast<size_t>(7 + y * 320 + x)] = 1;
         });
       },
       {"graphics\\menu.bin: ", "option labels", "dark blue", "hard to read"}},
      {"game program missing",
       [](const fs::path& d) { fs::remove(d / "MAINGAME.EXE"); },
       {"MAINGAME.EXE: ", "missing", "error 53"}},
  };
  return kCases;
}

// blimztool check over a fresh copy of the demo set in `work`, broken one way.
auto checkBrokenCopy(const fs::path& work, const Broken& broken) {
  const fs::path copy = work / "broken";
  // The previous case's copy has to go first: its breakage would otherwise remain, and fs::copy
  // reports an error for a file that already exists.
  fs::remove_all(copy);
  fs::copy(work / "demo", copy, fs::copy_options::recursive);
  broken.breakIt(copy);
  return testing_support::runTool({"check", copy.string()});
}

TEST(Check, NamesTheOneProblemOfEachBrokenCopy) {
  TempDir work;
  testing_support::makeDemoSet(work.path() / "demo");
  for (const Broken& broken : brokenCopies()) {
    SCOPED_TRACE(broken.what);
    const auto run = checkBrokenCopy(work.path(), broken);
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    // The fragments must all stand in the first line, so a match elsewhere in the output does not
    // count.
    const std::string firstLine = run.output.substr(0, run.output.find('\n'));
    for (const std::string& fragment : broken.expected)
      EXPECT_NE(firstLine.find(fragment), std::string::npos)
          << "missing \"" << fragment << "\" in: " << run.output;
    // The leading line break ties the 1 to the start of a line, so a total such as 11 cannot pass
    // for it.
    EXPECT_NE(run.output.find("\n1 problem in "), std::string::npos) << run.output;
  }
}

// Files that are there but cannot be used as the program uses them are told from missing
// ones, with the error the program gives.
const std::vector<Broken>& unusableFiles() {
  static const std::vector<Broken> kCases{
      // There but not readable as the program opens it: 75, not "missing" (53). A FIFO is
      // unreadable even to root, which reads a file of mode 000.
      {"user.cfg that cannot be read",
       [](const fs::path& d) {
         // mkfifo fails when the name is taken, so the plain file is removed first.
         fs::remove(d / "user.cfg");
         ::mkfifo((d / "user.cfg").c_str(), 0644);
       },
       {"user.cfg: ", "not a plain file", "error 75"}},
      {"game program not executable",
       [](const fs::path& d) {
         // This replaces the whole mode, which clears the execute bits for everyone while the file
         // stays readable.
         fs::permissions(d / "MAINGAME.EXE", fs::perms::owner_read | fs::perms::owner_write);
       },
       {"MAINGAME.EXE: ", "not marked executable", "error 75", "chmod +x "}},
  };
  return kCases;
}

TEST(Check, TellsAFileThatCannotBeUsedFromAMissingOne) {
  TempDir work;
  testing_support::makeDemoSet(work.path() / "demo");
  for (const Broken& broken : unusableFiles()) {
    SCOPED_TRACE(broken.what);
    const auto run = checkBrokenCopy(work.path(), broken);
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    for (const std::string& fragment : broken.expected)
      EXPECT_NE(run.output.find(fragment), std::string::npos)
          << "missing \"" << fragment << "\" in: " << run.output;
    // The word may not occur anywhere in the output, not just in the problem line.
    EXPECT_EQ(run.output.find("missing"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n1 problem in "), std::string::npos) << run.output;
  }
}

TEST(Check, ListsEveryProblemOfACopyBrokenManyWays) {
  TempDir work;
  testing_support::makeDemoSet(work.path() / "demo");
  const auto& cases = brokenCopies();
  // Applied in table order to the set itself, without a copy in between. The 18 cases leave 17
  // problems.
  for (const Broken& broken : cases) broken.breakIt(work.path() / "demo");
  const auto run = testing_support::runTool({"check", (work.path() / "demo").string()});
  EXPECT_EQ(run.exitStatus, 1);
  // The two font-sheet cases write the same file: the later one counts.
  EXPECT_NE(run.output.find(std::to_string(cases.size() - 1) + " problems in "), std::string::npos)
      << run.output;
}

TEST(Check, AnEmptyDirectoryMissesEveryFile) {
  TempDir empty;
  const auto run = testing_support::runTool({"check", empty.path().string()});
  EXPECT_EQ(run.exitStatus, 1);
  // A sample from each folder and from the root, written with the backslashes the tool reports.
  for (const char* file :
       {"graphics\\blimztit.bin", "graphics\\buy.bin", "intro\\intro001.zfr", "sound\\instrmnt.dat",
        "sound\\pinapple.ztk", "sound\\click.snd", "data\\keyb.prg", "data\\scroll.txt",
        "data\\errs.txt", "user.cfg", "MAINGAME.EXE"})
    EXPECT_NE(run.output.find(std::string(file) + ": missing"), std::string::npos) << file << "\n"
                                                                                   << run.output;
}

}  // namespace
