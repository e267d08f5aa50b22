// The front end's own loaders over the demo set: every file it reads loads, the font cuts
// into glyphs that fit their slots and every text the screens draw fits the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "fm/fm_chip.h"
#include "fm/instrument_bank.h"
#include "fm/sequencer.h"
#include "fm/song_loader.h"
#include "keyboard/keyboard_module.h"
#include "platform/platform.h"
#include "screen/bitmap_font.h"
#include "screen/pictures.h"
#include "screen/screen_services.h"
#include "support/machine_fixture.h"
#include "tools/tool_run.h"

namespace {

using testing_support::errorCodeOf;
using testing_support::readFile;

// Writes a fresh demo set into the test machine's directory for each test, then hands it to the
// front end's own loaders and drawing calls, with error code 0 as the pass mark. Later steps build
// on what earlier ones left in the machine, so order counts: the screen mode is set before
// palettes and pictures, the font is built before text is drawn, and the instrument bank is loaded
// before the songs play.
class DemoLoads : public testing_support::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    testing_support::makeDemoSet(dir.path());
  }
};

TEST_F(DemoLoads, PicturesPalettesAndFramesLoad) {
  setScreenMode(ScreenMode::Graphics320x200);
  for (const char* palette : {"graphics\\blimztit.pal", "intro\\intro.pl2"})
    EXPECT_EQ(errorCodeOf([&] { loadPalette(palette); }), 0) << palette;
  for (const char* picture : {"graphics\\blimztit.bin", "graphics\\buy.bin", "graphics\\menu.bin",
                              "graphics\\recmenu.bin"})
    EXPECT_EQ(errorCodeOf([&] { loadPicture(picture); }), 0) << picture;
  // A frame file is 7 + 4 + 160 * 100 = 16011 bytes, so the buffer can hold a whole one.
  std::vector<uint8_t> frameBuffer(16020);
  // Frames are numbered from 1 without a gap; the first missing number ends the loop.
  for (int frame = 1; std::filesystem::exists(
           dir.path() / "intro" /
           ("intro" + std::string(frame < 10 ? "00" : "0") + std::to_string(frame) + ".zfr"));
       ++frame) {
    char name[32];
    std::snprintf(name, sizeof name, "intro\\intro%03d.zfr", frame);
    EXPECT_EQ(errorCodeOf([&] { loadImageFile(name, ByteBuffer(frameBuffer)); }), 0) << name;
    EXPECT_EQ(errorCodeOf([&] { drawBlock(79, 49, ByteBuffer(frameBuffer), 0, DrawAction::Copy); }),
              0)
        << name;
  }
}

TEST_F(DemoLoads, FontFitsItsSlotsAndEveryScreenTextFits) {
  ASSERT_EQ(errorCodeOf([] { buildBitmapFont(); }), 0);
  for (int glyph = 0; glyph <= 57; ++glyph) {
    const int height = glyph < 32 ? 15 : 17;
    EXPECT_GE(glyphWidth(static_cast<int16_t>(glyph)), 2) << glyph;
    // A glyph takes 4 bytes plus width times height: at 15 rows it may be 22 wide (334), at 17
    // rows only 19 (327).
    EXPECT_LE(4 + glyphWidth(static_cast<int16_t>(glyph)) * height, 340) << glyph;
  }
  // The menu labels at the label band, the name prompts, a full-width name, every
  // character of the scroller text at its entry column.
  for (std::string label :
       {"PLAY GAME", "GAME OPTIONS", "RECORDING OPTIONS", "NAME ENTRY", "HELP!!!", "QUIT..."}) {
    int16_t x = centredX(label);
    EXPECT_GT(x, 5) << label;
    EXPECT_EQ(errorCodeOf([&] { drawText(x, 44, label); }), 0) << label;
  }
  for (std::string prompt : {"So ... you want to have a name ?", "What'll it be ???"}) {
    int16_t x = 0;
    EXPECT_EQ(
        errorCodeOf([&] { drawText(x, static_cast<int16_t>(prompt[0] == 'S' ? 0 : 20), prompt); }),
        0)
        << prompt;
    // After the call x is taken as the column where the prompt ended.
    EXPECT_LE(x, 320) << prompt;
  }
  const std::string scroll = readFile(dir.path() / "data" / "scroll.txt");
  // The last two bytes are the closing line end, which is not drawn.
  for (size_t i = 0; i + 2 < scroll.size(); ++i) {
    std::string one(1, scroll[i]);
    int16_t x = 300;
    EXPECT_EQ(errorCodeOf([&] { drawText(x, 180, one); }), 0) << "position " << i + 1;
  }
}

TEST_F(DemoLoads, SongsLoadAndPlayThroughTheirOrderLists) {
  ASSERT_EQ(errorCodeOf([] { loadInstrumentBank(); }), 0);
  musicEnabled = 1;
  for (const char* name : {"intro.ztk", "pinapple.ztk", "hbeat.ztk", "opt-x.ztk"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(errorCodeOf([&] { loadSong(name); }), 0);
    // Every order entry once and back to the start: 51 entries of 64 rows at most.
    const int rows = (song.lastOrderIndex + 1) * 64 + 1;
    for (int row = 0; row < rows; ++row) {
      writeMemoryByte(0x00440, 0);
      ASSERT_EQ(errorCodeOf([] { musicTick(); }), 0) << "row " << row;
    }
    // The one tick beyond a full pass plays the first row of entry 0 again, hence row 1 here. A
    // single-entry song gets 65 ticks.
    EXPECT_EQ(sequencer.orderPosition, 0);
    EXPECT_EQ(sequencer.currentRow, 1);
  }
}

TEST_F(DemoLoads, KeyboardModuleInstalls) {
  EXPECT_EQ(errorCodeOf([] { installKeyboardModule(); }), 0);
  EXPECT_EQ(errorCodeOf([] { removeKeyboardModule(); }), 0);
}

}  // namespace
