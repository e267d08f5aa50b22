// psf2cpp, the build's font converter, on small fonts made here: a complete pair of sources
// gives both tables, with a code page 865 font mended from a second source; a character that
// would come out blank stops the build, named, and no table is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/run_blimz.h"
#include "tools/tool_run.h"

namespace {

using testing_support::TempDir;

constexpr uint8_t kMendRow = 0x5A;

// A PSF1 font of 256 glyphs; with `codePoints` a Unicode table naming one code point a glyph.
std::string psf1(int height, const std::vector<std::vector<uint8_t>>& glyphs,
                 const std::vector<char32_t>& codePoints) {
  std::string bytes{'\x36', '\x04', codePoints.empty() ? '\0' : '\x02', static_cast<char>(height)};
  for (const auto& glyph : glyphs) bytes.append(glyph.begin(), glyph.end());
  for (char32_t u : codePoints) {
    if (u != 0xFFFF) bytes += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    bytes += {'\xFF', '\xFF'};
  }
  return bytes;
}

// Glyph g holds the byte g in every row (so glyph 0x00 is blank), except those named in `rows`.
std::vector<std::vector<uint8_t>> glyphsByIndex(int height,
                                                const std::map<int, uint8_t>& rows = {}) {
  std::vector<std::vector<uint8_t>> glyphs;
  for (int g = 0; g < 256; ++g) {
    const auto it = rows.find(g);
    glyphs.emplace_back(height, it == rows.end() ? static_cast<uint8_t>(g) : it->second);
  }
  return glyphs;
}

// A font with a Unicode table holding every code page 437 character but those left out.
std::string unicodeFont(int height, const std::vector<int>& leftOut = {},
                        const std::map<int, uint8_t>& rows = {}) {
  std::vector<char32_t> codePoints;
  for (int c = 0; c < 256; ++c) {
    const bool out = std::find(leftOut.begin(), leftOut.end(), c) != leftOut.end();
    codePoints.push_back(out || c == 0 ? 0xFFFF
                                       : platform::cp437ToUnicode(static_cast<uint8_t>(c)));
  }
  return psf1(height, glyphsByIndex(height, rows), codePoints);
}

// An 8x8 font holding only ¢, ¥ and », as glyphs 1, 2 and 3 of row kMendRow.
std::string mendFont() {
  std::vector<char32_t> codePoints(256, 0xFFFF);
  codePoints[1] = 0xA2, codePoints[2] = 0xA5, codePoints[3] = 0xBB;
  return psf1(8, glyphsByIndex(8, {{1, kMendRow}, {2, kMendRow}, {3, kMendRow}}), codePoints);
}

// A font without a Unicode table: its glyphs stand in code page 865 order.
std::string positionalFont() { return psf1(8, glyphsByIndex(8, {{0x20, 0}, {0xFF, 0}}), {}); }

struct Conversion {
  testing_support::ToolRun run;
  bool written = false;
  std::vector<std::string> rows8x8;  // the generated rows of kRomFont8x8, "{0x..,...}," each
};

Conversion convert(const TempDir& work, const std::vector<std::string>& args) {
  const std::string out = (work.path() / "rom_fonts.cpp").string();
  std::vector<std::string> all{out};
  all.insert(all.end(), args.begin(), args.end());
  Conversion conversion;
  conversion.run = testing_support::runProgram(PSF2CPP_BINARY, all);
  std::ifstream in(out);
  conversion.written = in.good();
  std::string line;
  bool inSmall = false;
  while (std::getline(in, line)) {
    if (line.find("kRomFont8x8[") != std::string::npos) {
      inSmall = true;
    } else if (line == "};") {
      inSmall = false;
    } else if (inSmall) {
      conversion.rows8x8.push_back(line.substr(2));
    }
  }
  return conversion;
}

std::string rowsOf(uint8_t byte) {
  char text[8];
  std::string row = "{";
  for (int y = 0; y < 8; ++y) {
    std::snprintf(text, sizeof text, "%s0x%02X", y ? "," : "", byte);
    row += text;
  }
  return row + "},";
}

TEST(Psf2cpp, CompleteSourcesGiveBothTablesWithTheCodePage865PlacesMended) {
  TempDir work;
  const auto small = work.write("small.psf", positionalFont()).string();
  const auto mends = work.write("mends.psf", mendFont()).string();
  const auto large = work.write("large.psf", unicodeFont(16)).string();
  const Conversion conversion = convert(work, {"8x8", "cp865:" + small, mends, "8x16", large});
  ASSERT_EQ(conversion.run.exitStatus, 0) << conversion.run.output;
  ASSERT_TRUE(conversion.written);
  ASSERT_EQ(conversion.rows8x8.size(), 256u);
  EXPECT_EQ(conversion.rows8x8[0x00], rowsOf(0x00));
  EXPECT_EQ(conversion.rows8x8[0x41], rowsOf(0x41));  // by position
  EXPECT_EQ(conversion.rows8x8[0xB2], rowsOf(0xB2));
  for (int mended : {0x9B, 0x9D, 0xAF})
    EXPECT_EQ(conversion.rows8x8[mended], rowsOf(kMendRow)) << mended;
}

struct BlankCase {
  const char* name;
  std::string small, mends, large;  // the sources' bytes; mends may be empty
  int blanks;
  std::vector<std::string> named;
};
void PrintTo(const BlankCase& c, std::ostream* os) { *os << c.name; }

class Psf2cppBlank : public ::testing::TestWithParam<BlankCase> {};

TEST_P(Psf2cppBlank, StopsAndNamesTheBlankCharacters) {
  TempDir work;
  std::vector<std::string> args{"8x8",
                                "cp865:" + work.write("small.psf", GetParam().small).string()};
  if (!GetParam().mends.empty()) args.push_back(work.write("mends.psf", GetParam().mends).string());
  args.insert(args.end(), {"8x16", work.write("large.psf", GetParam().large).string()});
  const Conversion conversion = convert(work, args);
  EXPECT_EQ(conversion.run.exitStatus, 1);
  EXPECT_FALSE(conversion.written);
  EXPECT_NE(conversion.run.output.find("would have " + std::to_string(GetParam().blanks) +
                                       " blank characters"),
            std::string::npos)
      << conversion.run.output;
  for (const std::string& name : GetParam().named)
    EXPECT_NE(conversion.run.output.find(name), std::string::npos)
        << name << " in " << conversion.run.output;
}

INSTANTIATE_TEST_SUITE_P(Sources, Psf2cppBlank,
                         ::testing::Values(BlankCase{"codePage865WithoutMends",
                                                     positionalFont(),
                                                     "",
                                                     unicodeFont(16),
                                                     3,
                                                     {"the 8x8 font", "0x9B ¢ (U+00A2)",
                                                      "0x9D ¥ (U+00A5)", "0xAF » (U+00BB)"}},
                                           BlankCase{"largeFontLacksTwo",
                                                     positionalFont(),
                                                     mendFont(),
                                                     unicodeFont(16, {0x01, 0xB2}),
                                                     2,
                                                     {"the 8x16 font", "0x01 ☺ (U+263A)",
                                                      "0xB2 ▓ (U+2593)"}},
                                           BlankCase{"largeFontHasAnEmptyGlyph",
                                                     positionalFont(),
                                                     mendFont(),
                                                     unicodeFont(16, {}, {{0xDB, 0}}),
                                                     1,
                                                     {"0xDB █ (U+2588)"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
