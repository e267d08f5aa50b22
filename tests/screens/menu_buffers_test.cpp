// The main menu's two image buffers: taken at set-up, given back when the call returns.
#include <gtest/gtest.h>

#include "digital/sample_playback.h"
#include "driver/startup_screen.h"
#include "keyboard/keyboard_module.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "screens/front_end_game.h"
#include "screens/main_menu.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

class MenuBuffers : public MachineTest {};

TEST_F(MenuBuffers, AreHeldWhileTheMenuRunsAndFreedWhenItReturns) {
  writeFrontEndGame(dir, "AB Z\r\n");
  const char* labels[] = {"PLAY GAME",  "GAME OPTIONS", "RECORDING OPTIONS",
                          "NAME ENTRY", "HELP!!!",      "QUIT..."};
  for (int i = 0; i < 6; ++i) menuItems[i] = labels[i];
  digitalSoundDisabled = 1;
  installKeyboardModule();
  const int32_t before = freeMemory();
  // Two Downs to RECORDING OPTIONS, each once the label is at rest, then a Space.
  auto& m = platform::machine();
  const platform::Key down{80, true, 0}, space{57, false, 32};
  int32_t during = 0;
  m.clock().schedule(1'000'000, [&] { during = m.memory().freeBytes(); });
  for (int64_t atUs : {1'000'000, 3'000'000}) {
    m.clock().schedule(atUs, [&] { m.keyboard().press(down); });
    m.clock().schedule(atUs + 50'000, [&] { m.keyboard().release(down); });
  }
  m.clock().schedule(5'000'000, [&] { m.keyboard().press(space); });
  m.clock().schedule(5'050'000, [&] { m.keyboard().release(space); });
  runMainMenu();
  EXPECT_EQ(mainMenuState.selectedItem, 2);
  EXPECT_GT(m.clock().nowUs(), 7'000'000);  // after the two seconds of the picture
  // 2801 and 33 words, each block rounded up to whole paragraphs.
  EXPECT_EQ(before - during, (2801 * 2 + 15) / 16 * 16 + (33 * 2 + 15) / 16 * 16);
  EXPECT_EQ(freeMemory(), before);
}

}  // namespace
