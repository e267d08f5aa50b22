// Idle skipping changes nothing: whole tours of the demo front end run with and without
// --exact-time give the same state dumps at the same script times and the same port traces
// once runs of identical reads are collapsed. And every frame of the options screen, slider
// steps included, ends one refresh after the one before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/vga.h"
#include "screens/front_end_game.h"
#include "support/run_blimz.h"
#include "support/spawn.h"
#include "tools/tool_run.h"

using namespace testing_support;

namespace {

constexpr int kTraceFd = 3;
constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr int kRetraceBit = 0x08;

struct TracedRun {
  int exitStatus = -1;
  std::string stderrText;
  nlohmann::json finalDump;
  std::map<int64_t, nlohmann::json> dumps;  // by script time in ms
  // The port trace with each run of identical consecutive reads taken as one, times left out:
  // bit 24 write, bits 23..8 port, bits 7..0 value.
  std::vector<uint32_t> collapsed;
  std::vector<int64_t> waitEndsUs;  // each 0x3DA read that saw the retrace
};

// Reads the trace as the run writes it, so that an exact-time run's long one need not be kept.
class TraceReader {
 public:
  explicit TraceReader(TracedRun& run) : run_(run) {}
  void take(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      if (data[i] != '\n') {
        line_ += data[i];
        continue;
      }
      takeLine();
      line_.clear();
    }
  }

 private:
  void takeLine() {
    long long us = 0;
    char rw = 0;
    unsigned port = 0, value = 0;
    if (std::sscanf(line_.c_str(), "%lld %c %x %x", &us, &rw, &port, &value) != 4) {
      ADD_FAILURE() << "trace line: " << line_;
      return;
    }
    const uint32_t access = (rw == 'W' ? 1u << 24 : 0u) | port << 8 | value;
    if (rw == 'R' && port == kInputStatusPort && (value & kRetraceBit))
      run_.waitEndsUs.push_back(us);
    const bool repeat = rw == 'R' && haveLast_ && access == last_;
    last_ = access;
    haveLast_ = true;
    if (!repeat) run_.collapsed.push_back(access);
  }

  TracedRun& run_;
  std::string line_;
  uint32_t last_ = 0;
  bool haveLast_ = false;
};

// One headless run of a fresh copy of the demo set, the trace read through a pipe.
TracedRun runTraced(const std::string& setUp, const std::string& script,
                    const std::vector<int64_t>& dumpsAtMs, bool exactTime) {
  TempDir work;
  const auto game = work.path() / "demo";
  makeDemoSet(game);
  if (setUp == "menus") {
    // No intro, and with no BLASTER no start-up pause.
    work.write("demo/verify.tmp", "skip");
  }
  std::string fullScript = script;
  for (const int64_t ms : dumpsAtMs)
    fullScript += std::to_string(ms) + " dump " +
                  (work.path() / ("at" + std::to_string(ms) + ".json")).string() + "\n";
  const auto scriptFile = work.write("script.txt", fullScript);
  const auto dumpFile = work.path() / "final.json";
  const auto errFile = work.path() / "stderr.txt";

  Spawn spawn({BLIMZ_BINARY, "--headless", "--game-dir", game.string(), "--script",
               scriptFile.string(), "--dump-state", dumpFile.string(), "--trace-ports",
               "/dev/fd/" + std::to_string(kTraceFd)});
  spawn.stderrFile = errFile;
  if (exactTime) spawn.args.push_back("--exact-time");
  if (setUp == "menus") spawn.env["BLASTER"] = "";

  TracedRun run;
  int pipeFds[2];
  // Neither end leaks into the run but the one it gets as its trace file.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe";
    return run;
  }
  spawn.passFds = {{pipeFds[1], kTraceFd}};
  Child blimz(spawn);
  ::close(pipeFds[1]);
  TraceReader reader(run);
  std::vector<char> buffer(1 << 16);
  for (ssize_t n; blimz.started() && (n = ::read(pipeFds[0], buffer.data(), buffer.size())) != 0;) {
    if (n > 0) reader.take(buffer.data(), static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  run.exitStatus = blimz.wait();
  run.stderrText = readFile(errFile);
  run.finalDump = readDump(dumpFile.string());
  for (const int64_t ms : dumpsAtMs)
    run.dumps[ms] = readDump((work.path() / ("at" + std::to_string(ms) + ".json")).string());
  return run;
}

struct Tour {
  const char* name;
  const char* setUp;  // "intro": the whole start; "menus": straight to the main menu
  std::string script;
  std::vector<int64_t> dumpsAtMs;
};

const Tour kTours[] = {
    {"IntroAndStartUp",
     "intro",
     "3200 tap Space\n11000 end\n",
     {700, 1900, 2600, 3300, 5200, 7777, 9500}},
    {"OptionsWithSlidersAndHeldKeys",
     "menus",
     "1500 tap Down\n3500 tap Space\n5000 press Right\n8600 release Right\n8700 press Down\n8850 "
     "release Down\n"
     "9500 press Left\n9700 release Left\n9800 tap Right\n10500 press Down\n11900 release Down\n"
     "12000 press Up\n12700 release Up\n12800 press Left\n12800 press Right\n13500 release Left\n"
     "13500 release Right\n14000 tap Esc\n15000 end\n",
     {2000, 4100, 5333, 6250, 8700, 9601, 11000, 12345, 13900, 14500}},
    {"RecordingOptions",
     "menus",
     "1500 tap Down\n3500 tap Down\n5500 tap Space\n9000 end\n",
     {5600, 6500, 7900, 8500}},
    {"NameEntryWithTyping",
     "menus",
     "1500 tap Down\n3500 tap Down\n5500 tap Down\n7500 tap Space\n8500 type \"ACE PILOT\"\n9400 "
     "tap Backspace\n"
     "9600 type X\n10000 tap Enter\n12000 end\n",
     {7000, 7800, 8800, 9500, 10500, 11500}},
    {"Quit", "menus", "1500 tap Esc\n3500 tap Space\n6000 end\n", {1000, 2000, 3000, 3520, 3560}},
};

void PrintTo(const Tour& tour, std::ostream* out) { *out << tour.name; }

class SkippingIsInvisible : public testing::TestWithParam<Tour> {};

TEST_P(SkippingIsInvisible, SameDumpsAndCollapsedTraceAsExactTime) {
  const Tour& tour = GetParam();
  const TracedRun skipping = runTraced(tour.setUp, tour.script, tour.dumpsAtMs, false);
  const TracedRun exact = runTraced(tour.setUp, tour.script, tour.dumpsAtMs, true);
  ASSERT_FALSE(skipping.finalDump.is_null()) << skipping.stderrText;
  ASSERT_FALSE(exact.finalDump.is_null()) << exact.stderrText;
  EXPECT_EQ(skipping.exitStatus, exact.exitStatus);
  for (const int64_t ms : tour.dumpsAtMs) {
    ASSERT_TRUE(skipping.dumps.at(ms).is_object()) << "no dump at " << ms << " ms";
    EXPECT_TRUE(skipping.dumps.at(ms) == exact.dumps.at(ms))
        << "the dumps at " << ms << " ms differ";
  }
  EXPECT_TRUE(skipping.finalDump == exact.finalDump) << "the final dumps differ";
  EXPECT_GT(skipping.collapsed.size(), 1000u);
  EXPECT_TRUE(skipping.collapsed == exact.collapsed) << "the collapsed port traces differ";
  // The exact run really polled every microsecond of its waits.
  EXPECT_GT(exact.waitEndsUs.size(), 100u);
}

INSTANTIATE_TEST_SUITE_P(Tours, SkippingIsInvisible, testing::ValuesIn(kTours),
                         [](const testing::TestParamInfo<Tour>& info) {
                           return std::string(info.param.name);
                         });

// The refreshes at which the retrace waits between two machine times ended.
std::vector<int64_t> waitEndRefreshes(const TracedRun& run, int64_t fromUs, int64_t toUs) {
  std::vector<int64_t> refreshes;
  for (const int64_t us : run.waitEndsUs)
    if (us >= fromUs && us <= toUs) refreshes.push_back(platform::Vga::refreshAt(us));
  return refreshes;
}

// The slider of row 0 as drawn on the dumped screen: filled columns - 1. Column 0 is always
// drawn filled and column 51 always empty.
int drawnPositionOfRow0(const nlohmann::json& dump) {
  const auto screen = videoMemory(dump);
  const auto at = [&](int x) { return screen[static_cast<size_t>(31 * 320 + x)]; };
  int filled = 0;
  while (filled < 51 && at(239 + filled) == at(239)) ++filled;
  return filled - 1;
}

const std::string kHoldRightOnRow0 =
    "1500 tap Down\n3500 tap Space\n5000 press Right\n9000 release Right\n9100 press Down\n9250 "
    "release Down\n"
    "10000 press Left\n10500 release Left\n11500 tap Esc\n12500 end\n";

TEST(OptionsFrames, EveryFrameAndSliderStepEndsOneRefreshAfterTheLast) {
  for (const bool exactTime : {false, true}) {
    const TracedRun run = runTraced("menus", kHoldRightOnRow0, {}, exactTime);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const auto refreshes = waitEndRefreshes(run, 4500000, 11500000);
    EXPECT_EQ(run.finalDump["playerSettings"]["option1"], 5);
    ASSERT_GT(refreshes.size(), 400u);
    for (size_t i = 1; i < refreshes.size(); ++i)
      ASSERT_EQ(refreshes[i] - refreshes[i - 1], 1)
          << "wait " << i << (exactTime ? " (exact time)" : "");
  }
}

// With a dump at every refresh, each step of the held Right (20, 30, 40, 50 from the demo's
// 2) shows one column more a refresh: 11 frames a step, the next step one frame later.
TEST(OptionsFrames, AChangeOfTenTakesElevenFramesWithScriptEventsToo) {
  std::vector<int64_t> dumps;
  const int64_t first = refreshAtOrAfter(5000000), last = refreshAtOrAfter(8000000);
  for (int64_t k = first; k < last; ++k) dumps.push_back(midFrameMs(k));
  const TracedRun run = runTraced("menus", kHoldRightOnRow0, dumps, false);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  std::vector<int> shown;
  shown.reserve(dumps.size());
  for (const int64_t ms : dumps) shown.push_back(drawnPositionOfRow0(run.dumps.at(ms)));
  ASSERT_EQ(shown.front(), 20);
  ASSERT_EQ(shown.back(), 50);
  // From the first refresh that shows 21: 21..30, 30 twice more (the frame, then the first
  // animation frame of the next step draws 30 again), 31..40, and so on.
  std::vector<int> expected;
  for (int step = 20; step < 50; step += 10) {
    for (int p = step + 1; p <= step + 10; ++p) expected.push_back(p);
    if (step + 10 < 50) expected.insert(expected.end(), {step + 10, step + 10});
  }
  size_t start = 0;
  while (start < shown.size() && shown[start] != 21) ++start;
  ASSERT_LT(start + expected.size(), shown.size());
  EXPECT_EQ(std::vector<int>(shown.begin() + static_cast<ptrdiff_t>(start),
                             shown.begin() + static_cast<ptrdiff_t>(start + expected.size())),
            expected);
  const auto refreshes = waitEndRefreshes(run, 4500000, 11500000);
  for (size_t i = 1; i < refreshes.size(); ++i)
    ASSERT_EQ(refreshes[i] - refreshes[i - 1], 1) << "wait " << i;
}

}  // namespace
