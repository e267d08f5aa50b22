// The simulated DOS environment's BLASTER and the card's host settings, read by parseBlaster.
#include <gtest/gtest.h>

#include <cstdlib>

#include "digital/sound_blaster.h"
#include "host/run/dos_environment.h"
#include "host/run/host_options.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

// One host setup to try: args go through parseHostOptions, hostBlaster into the process
// environment, and expected is what dosEnvironment must then hold. Null and the empty string
// differ: hostsEmpty expects BLASTER present with an empty value, noCard expects no entry.
struct EnvironmentCase {
  const char* name;
  std::vector<std::string> args;
  const char* hostBlaster;  // nullptr: the host sets none
  const char* expected;     // nullptr: no BLASTER at all
};
void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }

class BlasterEnvironment : public MachineTest,
                           public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(BlasterEnvironment, IsTheHostsOrTheCardsOwn) {
  const EnvironmentCase& c = GetParam();
  if (c.hostBlaster) {
    ::setenv("BLASTER", c.hostBlaster, 1);
  } else {
    ::unsetenv("BLASTER");
  }
  host::HostOptions options;
  ASSERT_FALSE(host::parseHostOptions(c.args, options).has_value());
  // BLASTER is removed right after this call and before the next ASSERT, because a failing ASSERT
  // leaves the test at once and would keep the variable set for later tests.
  const auto env = host::dosEnvironment(options);
  ::unsetenv("BLASTER");
  // Fatal on a mismatch, because at() below throws when the entry is absent.
  ASSERT_EQ(env.count("BLASTER"), c.expected ? 1u : 0u);
  if (c.expected) {
    EXPECT_EQ(env.at("BLASTER"), c.expected);
  }
}

// A value set by the host wins over the card's, even with --sb=off. Otherwise the string follows
// the options: port 240, IRQ 5 and DMA 3 give A240 I5 D3, while T4 stays the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlasterEnvironment,
    ::testing::Values(EnvironmentCase{"cardDefault", {}, nullptr, "A220 I7 D1 T4"},
                      EnvironmentCase{"cardSettings",
                                      {"--sb-port=240", "--sb-irq", "5", "--sb-dma=3"},
                                      nullptr,
                                      "A240 I5 D3 T4"},
                      EnvironmentCase{"hostsOwn", {}, "A280 I10 D0", "A280 I10 D0"},
                      EnvironmentCase{"hostsEmpty", {}, "", ""},
                      EnvironmentCase{"noCard", {"--sb=off"}, nullptr, nullptr},
                      EnvironmentCase{"noCardHostsOwn", {"--sb=off"}, "A220 I5 D1", "A220 I5 D1"}),
    [](const auto& info) { return std::string(info.param.name); });

using DefaultBlaster = MachineTest;

TEST_F(DefaultBlaster, GivesTheDefaultCard) {
  ::unsetenv("BLASTER");
  platform::MachineConfig config;
  config.environment = host::dosEnvironment(host::HostOptions{});
  makeMachine(config);
  parseBlaster();
  EXPECT_EQ(soundBlasterConfig.basePort, platform::kSoundBlasterDefaultPort);
  EXPECT_EQ(soundBlasterConfig.irq, platform::kSoundBlasterDefaultIrq);
  EXPECT_EQ(soundBlasterConfig.dmaChannel, platform::kSoundBlasterDefaultDma);
  soundBlasterConfig.dmaPagePort = dmaPagePortOf(soundBlasterConfig.dmaChannel);
  EXPECT_EQ(resetDsp(), -1);  // the simulated card answers there
}

TEST(SoundBlasterHostOptions, UnusableSettingsAreRefused) {
  for (const std::string arg : {"--sb-port=2A5", "--sb-port=300", "--sb-port=x", "--sb-dma=5",
                                "--sb-dma=-1", "--sb-irq=1", "--sb-irq=16", "--sb-irq=7x"}) {
    // Fresh options for each argument keep the refusals independent. 7x shows that a number with
    // trailing text is refused, not read as 7.
    host::HostOptions options;
    EXPECT_TRUE(host::parseHostOptions({arg}, options).has_value()) << arg;
  }
}

TEST(SoundBlasterDump, HoldsTheConfigAndTheSwitch) {
  TempDir game;
  testing_support::makeBrokenGame(game);
  const BlimzRun run = runBlimz(game.path(), {"--max-seconds", "1"});
  // Stops before the fields are indexed when the config is absent, and shows the run's stderr. The
  // checks below cover presence and integer type, not values.
  ASSERT_TRUE(run.dump.contains("soundBlasterConfig")) << run.stderrText;
  for (const char* field :
       {"basePort", "irq", "dmaChannel", "dmaPagePort", "dmaAddressPort", "dmaCountPort"})
    EXPECT_TRUE(run.dump["soundBlasterConfig"][field].is_number_integer()) << field;
  EXPECT_TRUE(run.dump["digitalSoundDisabled"].is_number_integer());
}

}  // namespace
