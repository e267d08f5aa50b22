// The endings in process: shutdown waits for the keys, removes the keyboard component and
// quietens the chips; the farewell's screen; launchGame's settings and its start in place.
#include "driver/launch_shutdown.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "digital/sample_playback.h"
#include "digital/sound_blaster.h"
#include "fm/fm_chip.h"
#include "host/run/launch.h"
#include "keyboard/keyboard_module.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "screen/screen_services.h"
#include "settings/player_settings.h"
#include "support/image_files.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

// Scan code 30 and its character, the key the shutdown test holds down.
constexpr platform::Key kKeyA{30, false, 'a'};

// Fixture for the functions that end the run. They do not return but throw platform::RunEnded,
// which endingOf turns into a value, so that a test can go on to look at the machine afterwards.
class EndingsTest : public MachineTest {
 protected:
  // Tests that loop over cases call this again after makeMachine, since each new machine needs its
  // keyboard handler and card settings set up afresh. The module file has to be written before
  // installKeyboardModule, which fails when it is missing.
  void SetUp() override {
    MachineTest::SetUp();
    dir.write("data/keyb.prg", imageFileBytes(std::string(512, '\0')));
    dir.write("sound/ohno.snd", std::string(30, '\x80'));
    // The last three values are the page, address and count port of DMA channel 1, consistent with
    // the channel in the third place.
    soundBlasterConfig = {0x220, 7, 1, 0x83, 2, 3};
    installKeyboardModule();
  }
  // Runs an ending and returns how it ended, or nothing when it returned.
  template <typename F>
  std::optional<platform::RunEnded> endingOf(F&& ending) {
    // Only RunEnded is caught; a run-time error passes through and fails the test. An empty result
    // means that the ending returned, which the callers reject with ASSERT_TRUE.
    try {
      ending();
    } catch (const platform::RunEnded& end) {
      return end;
    }
    return std::nullopt;
  }
  static int64_t nowUs() { return platform::machine().clock().nowUs(); }
  // Writes to the DSP's command port other than the speaker-off command.
  int dspCommandsBesidesSpeakerOff(const std::vector<std::string>& trace) {
    // rfind with position 0 tests for a prefix: "W 022C D1" is counted, "W 022C D3" is not, nor is
    // a status read "R 022C 7F".
    return static_cast<int>(std::count_if(trace.begin(), trace.end(), [](const std::string& line) {
      return line.rfind("W 022C", 0) == 0 && line != "W 022C D3";
    }));
  }
};

// Runs once with digital sound on and once with it off. The key wait, the handler's removal and
// the silent FM chip are expected both times; the speaker-off command depends on the flag.
TEST_F(EndingsTest, ShutdownWaitsForHeldKeysThenRemovesTheComponentAndQuietensTheChips) {
  for (int16_t disabled : {0, 1}) {
    SCOPED_TRACE(disabled);
    makeMachine({});
    SetUp();
    digitalSoundDisabled = disabled;
    musicEnabled = 1;
    // The registers get a nonzero value first, so that the zeros checked after shutdown must come
    // from shutdown itself.
    for (int16_t reg : {0x20, 0xA0, 0xB0, 0xBD, 0xF4}) writeFmRegister(reg, 0x21);
    auto& m = platform::machine();
    m.keyboard().press(kKeyA);
    const int64_t releaseUs = nowUs() + 300000;
    bool installedWhileHeld = false;
    // The key events must be scheduled beforehand, since shutdown does not come back until the key
    // is up. One millisecond before the release the handler must still be installed, as it is what
    // notices the release.
    m.clock().schedule(releaseUs - 1000, [&] {
      installedWhileHeld = platform::machine().keyboard().handlerInstalled();
    });
    m.clock().schedule(releaseUs, [] { platform::machine().keyboard().release(kKeyA); });
    startTrace();
    const auto end = endingOf([] { shutdown(); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->how, platform::Ending::Exit);
    EXPECT_EQ(end->exitCode, 0);
    // Ending no earlier than the release shows that shutdown waited for the key.
    EXPECT_GE(nowUs(), releaseUs);
    EXPECT_TRUE(installedWhileHeld);
    EXPECT_FALSE(m.keyboard().handlerInstalled());
    for (int reg = 0; reg <= 0xF4; ++reg)
      EXPECT_EQ(m.opl2().reg(static_cast<uint8_t>(reg)), 0) << reg;
    const auto trace = traceLines();
    // With sound on, shutdown sends the speaker-off command and also the end-of-interrupt write to
    // port 0020; the flag is true when both appear.
    const bool speakerOff = std::find(trace.begin(), trace.end(), "W 022C D3") != trace.end() &&
                            std::find(trace.begin(), trace.end(), "W 0020 20") != trace.end();
    EXPECT_EQ(speakerOff, disabled == 0);
    EXPECT_EQ(dspCommandsBesidesSpeakerOff(trace), 0);
    EXPECT_EQ(m.vga().mode(), ScreenMode::Text80x25);
  }
}

// The marker byte in video memory would be lost if shutdown cleared the screen or set the mode
// again; clearing is farewell's part.
TEST_F(EndingsTest, ShutdownLeavesTheScreenAsItIs) {
  setScreenMode(ScreenMode::Graphics320x200);
  vgaAdapter().videoMemory[1234] = 99;
  ASSERT_TRUE(endingOf([] { shutdown(); }));
  EXPECT_EQ(vgaAdapter().mode(), ScreenMode::Graphics320x200);
  EXPECT_EQ(vgaAdapter().videoMemory[1234], 99);
}

// Starting in graphics mode shows that farewell itself switches to text.
TEST_F(EndingsTest, FarewellSaysGoodbyeOnAFreshTextScreenAndPlaysItsSampleWhenSoundIsOn) {
  for (int16_t disabled : {0, 1}) {
    SCOPED_TRACE(disabled);
    makeMachine({});
    SetUp();
    digitalSoundDisabled = disabled;
    setScreenMode(ScreenMode::Graphics320x200);
    startTrace();
    const auto end = endingOf([] { farewell(); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->how, platform::Ending::Exit);
    EXPECT_EQ(end->exitCode, 0);
    auto& vga = vgaAdapter();
    EXPECT_EQ(vga.mode(), ScreenMode::Text80x25);
    std::string row1;
    for (int c = 0; c < 80; ++c)
      row1 += static_cast<char>(vga.text[static_cast<size_t>(c)].character);
    // The message has 18 characters, and 62 blanks fill the row to 80. The second row stays blank
    // and the cursor waits at the start of the third.
    EXPECT_EQ(row1, "Until next time..." + std::string(62, ' '));
    for (int c = 0; c < 80; ++c) EXPECT_EQ(vga.text[static_cast<size_t>(80 + c)].character, ' ');
    EXPECT_EQ(textState.row, 3);
    EXPECT_EQ(textState.column, 1);
    // Playing a sample needs DSP commands beyond speaker-off, so their presence tells whether the
    // sample was started.
    EXPECT_EQ(dspCommandsBesidesSpeakerOff(traceLines()) > 0, disabled == 0);
  }
}

// Settings before the launch and the name and cash expected after it; name only labels a failure.
struct LaunchCase {
  const char* name;
  std::string playerName;
  int16_t option1;
  int32_t startCash;
  std::string nameAfter;
  int32_t cashAfter;
};

TEST_F(EndingsTest, LaunchFillsNameAndCashThenStartsTheGameInPlace) {
  // A name that is missing is replaced by "Player!!!", a given one is kept. Cash is set to 5000000
  // when option1 is 0 and otherwise left alone: 0 stays 0, and an amount set earlier survives in
  // the last case.
  const LaunchCase cases[] = {
      {"empty name, option1 0", "", 0, 0, "Player!!!", 5000000},
      {"named, option1 3", "ANN", 3, 0, "ANN", 0},
      {"named, option1 1", "BOB!", 1, 0, "BOB!", 0},
      {"option1 3 after options set the cash", "", 3, 5000000, "Player!!!", 5000000},
  };
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE(c.name);
    makeMachine({});
    SetUp();
    // The file is created as MainGame.exe but launched as MAINGAME.EXE, so the launcher has to
    // find it regardless of case and put the real path in its plan. It needs the execute
    // permission set below.
    const auto game = dir.write("MainGame.exe", "#!/bin/sh\nexit 0\n");
    ::chmod(game.c_str(), 0755);
    // The machine holds a pointer to this launcher, so it has to outlive the call to launchGame.
    host::Launcher launcher;
    platform::machine().setProgramStarter(&launcher);
    // The settings are global, so they are reset to keep one case's name and cash out of the next.
    playerSettings = PlayerSettings{};
    playerSettings.playerName = c.playerName;
    playerSettings.option1 = c.option1;
    playerSettings.startCash = c.startCash;
    const auto end = endingOf([] { launchGame(); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->how, platform::Ending::Launch);
    EXPECT_EQ(end->launched, "MAINGAME.EXE");
    ASSERT_TRUE(launcher.plan());
    EXPECT_EQ(launcher.plan()->arguments, std::vector<std::string>{game.string()});
    EXPECT_EQ(playerSettings.playerName, c.nameAfter);
    EXPECT_EQ(playerSettings.startCash, c.cashAfter);
    // The keyboard component stays installed for the game.
    EXPECT_TRUE(platform::machine().keyboard().handlerInstalled());
  }
}

// Error 53 is the code for a missing file, as in the start-up tests. It is raised before a plan is
// made, so the launcher stays without one.
TEST_F(EndingsTest, LaunchWithoutTheGameProgramFailsWith53) {
  host::Launcher launcher;
  platform::machine().setProgramStarter(&launcher);
  EXPECT_EQ(errorCodeOf([] { launchGame(); }), 53);
  EXPECT_FALSE(launcher.plan());
}

}  // namespace
