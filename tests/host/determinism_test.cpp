// A run is a function of its inputs: the same game directory, options and script give the
// same port accesses, at the same machine times, and the same final state.
#include <gtest/gtest.h>

#include "support/fm_files.h"
#include "support/run_blimz.h"

using namespace testing_support;

namespace {

struct Outcome {
  BlimzRun run;
  std::string trace, wav, dro;
};

Outcome runOnce(const std::string& script) {
  TempDir game;
  game.write("verify.tmp", "skip the intro");
  writeInstrumentBank(game);
  TempDir out;
  const auto trace = out.path() / "ports.txt";
  const auto wav = out.path() / "sound.wav";
  const auto dro = out.path() / "fm.dro";
  Outcome o;
  o.run = runBlimz(game.path(),
                   {"--max-seconds", "8", "--trace-ports", trace.string(), "--time-of-day",
                    "23:59:58", "--capture-audio", wav.string(), "--capture-opl", dro.string()},
                   script);
  o.trace = readFile(trace);
  o.wav = readFile(wav);
  o.dro = readFile(dro);
  return o;
}

TEST(Determinism, TwoRunsWithTheSameInputAreIdentical) {
  const std::string script =
      "500 tap Space\n+700 type \"ABC\"\n+900 press Down\n+40 release Down\n3000 tap Esc\n";
  const Outcome first = runOnce(script);
  const Outcome second = runOnce(script);
  ASSERT_FALSE(first.run.dump.is_null());
  EXPECT_FALSE(first.trace.empty());
  EXPECT_EQ(first.run.exitStatus, second.run.exitStatus);
  EXPECT_EQ(first.run.dump, second.run.dump);
  EXPECT_TRUE(first.trace == second.trace) << "port traces differ";
  // The captures follow machine time, so they are byte for byte the same too.
  ASSERT_GT(first.wav.size(), 44u);
  EXPECT_GT(first.dro.size(), 26u);
  EXPECT_TRUE(first.wav == second.wav) << "WAV captures differ";
  EXPECT_TRUE(first.dro == second.dro) << "DRO captures differ";
}

}  // namespace
