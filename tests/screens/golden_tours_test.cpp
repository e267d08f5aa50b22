// The canonical tours of the demo set end in the state dumps kept in tests/golden/: a change of
// behaviour shows as a readable diff of those files in review, not only as a failed check.
// The dumps are normalised: the fields too big to read are kept as a digest of their text.
// To write them anew after an intended change (then read the diff):
//   BLIMZ_GOLDEN_UPDATE=1 build/blimz_tests --gtest_filter='Tours/Golden*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/run_blimz.h"
#include "tools/tool_run.h"

using namespace testing_support;

namespace {

struct GoldenTour {
  const char* name;
  bool fromTheMenu;  // no intro and no start-up pause: the main menu at once
  const char* script;
};
void PrintTo(const GoldenTour& tour, std::ostream* out) { *out << tour.name; }

const GoldenTour kTours[] = {
    {"intro_to_quit", false, "3200 tap Space\n12000 tap Esc\n14000 tap Space\n20000 end\n"},
    {"options", true,
     "1500 tap Down\n3500 tap Space\n5000 press Right\n8600 release Right\n8700 press Down\n"
     "8850 release Down\n9500 press Left\n9700 release Left\n9800 tap Right\n10500 press Down\n"
     "11900 release Down\n12000 press Up\n12700 release Up\n14000 tap Esc\n15000 end\n"},
    {"name_entry", true,
     "1500 tap Down\n3500 tap Down\n5500 tap Down\n7500 tap Space\n8500 type \"ACE PILOT\"\n"
     "9400 tap Backspace\n9600 type X\n10000 tap Enter\n12000 end\n"},
    {"launch", true, "1500 tap Space\n8000 end\n"},
};

const char* const kDigestedFields[] = {"/screen/videoMemory", "/palette", "/keyTable",
                                       "/errorTexts", "/menuItems"};

std::string fnv1a64(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3u;
  std::ostringstream hex;
  hex << "fnv1a64:" << std::hex << hash;
  return hex.str();
}

nlohmann::json normalised(nlohmann::json dump) {
  for (const char* field : kDigestedFields) {
    const nlohmann::json::json_pointer at(field);
    if (dump.contains(at)) dump[at] = fnv1a64(dump[at].dump());
  }
  return dump;
}

std::filesystem::path goldenFile(const GoldenTour& tour) {
  return std::filesystem::path(BLIMZ_SOURCE_DIR) / "tests" / "golden" /
         (std::string(tour.name) + ".json");
}

class GoldenTours : public ::testing::TestWithParam<GoldenTour> {};

TEST_P(GoldenTours, EndInTheKeptStateDump) {
  const GoldenTour& tour = GetParam();
  TempDir work;
  const auto game = work.path() / "demo";
  makeDemoSet(game);
  std::map<std::string, std::string> env;
  if (tour.fromTheMenu) {
    work.write("demo/verify.tmp", "skip");
    env["BLASTER"] = "";
  }
  const BlimzRun run = runBlimz(game, {"--time-of-day", "10:00:00"}, tour.script, env);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  ASSERT_TRUE(run.dump.is_object()) << run.stderrText;
  const nlohmann::json dump = normalised(run.dump);
  if (std::getenv("BLIMZ_GOLDEN_UPDATE")) {
    std::ofstream(goldenFile(tour)) << dump.dump(1) << "\n";
    GTEST_SKIP() << "written anew: " << goldenFile(tour);
  }
  const nlohmann::json kept = nlohmann::json::parse(readFile(goldenFile(tour)), nullptr, false);
  ASSERT_TRUE(kept.is_object()) << "no golden dump " << goldenFile(tour);
  EXPECT_TRUE(dump == kept) << "the fields that changed: "
                            << nlohmann::json::diff(kept, dump).dump(1);
}

INSTANTIATE_TEST_SUITE_P(Tours, GoldenTours, ::testing::ValuesIn(kTours),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
