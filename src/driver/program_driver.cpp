// The program driver: start-up order, error trap, untrapped report, intro marker.
#include "driver/program_driver.h"

#include "digital/sample_playback.h"
#include "digital/sound_blaster.h"
#include "driver/startup_screen.h"
#include "fm/fm_chip.h"
#include "fm/instrument_bank.h"
#include "fm/sequencer.h"
#include "fm/song_loader.h"
#include "keyboard/keyboard_module.h"
#include "platform/platform.h"
#include "screen/bitmap_font.h"
#include "screen/intro.h"
#include "screen/screen_services.h"
#include "screens/game_options.h"
#include "screens/main_menu.h"
#include "screens/name_entry.h"
#include "settings/player_settings.h"

namespace {

constexpr int32_t kMarkerBytesToSkipIntro = 3;
const char* const kIntroMarker = "verify.tmp";

void waitForTypedKey() {
  while (readTypedKey().empty()) {
  }
}

}  // namespace

void createSharedTables() {
  resetScreenServices();
  resetKeyboardModule();
  resetBitmapFont();
  resetSoundBlasterConfig();
  resetSamplePlayback();
  resetIntro();
  resetFmChipState();
  resetInstrumentBank();
  resetSong();
  resetSequencer();
  resetPlayerSettings();
  resetStartupScreen();
  resetMainMenu();
  resetNameEntry();
  resetGameOptions();
}

void errorTrap(int16_t code) {
  diagnostic("error trap: " + std::to_string(code) + " " + errorMessage(code));
  restoreTextScreen();
  printText("Some Stupid Error : #", false);
  printNumber(code, true);
  endProgram(0, platform::Ending::Trap, code);
}

void reportUntrappedError(int16_t code) {
  diagnostic("untrapped error: " + std::to_string(code) + " " + errorMessage(code));
  // The report needs the text screen, also when the failure came in the 320x200 mode.
  if (currentScreenMode() != ScreenMode::Text80x25) restoreTextScreen();
  printText(errorMessage(code), true);
  printText("Hit any key to return to system", true);
  waitForTypedKey();
  endProgram(kUntrappedExitCode, platform::Ending::Untrapped, code);
}

void runIntroReportingFailure() {
  try {
    runIntro();
  } catch (const UntrappedFailure& failure) {
    reportUntrappedError(failure.code);
  }
}

bool introMarkerSaysRun() {
  const int16_t marker = openRaw(kIntroMarker);
  const int32_t length = fileLength(marker);
  closeAllFiles();
  deleteFile(kIntroMarker);
  return length < kMarkerBytesToSkipIntro;
}

void runProgram() {
  try {
    createSharedTables();
  } catch (const ErrorCode& failure) {
    reportUntrappedError(failure.code);
  }
  try {
    diagnostic("start-up: FM chip");
    resetFmChip();
    // The intro's music goes out even when the test found no chip.
    musicEnabled = 1;
    diagnostic("start-up: instrument bank");
    loadInstrumentBank();
    diagnostic("start-up: intro marker");
    clearScreen();
    if (introMarkerSaysRun()) {
      diagnostic("start-up: intro due");
      runIntroReportingFailure();
    }
    runStartupScreen();
    // Each entry but "PLAY GAME", "HELP!!!" and "QUIT..." comes back here for a fresh menu.
    for (;;) runMainMenu();
  } catch (const ErrorCode& failure) {
    errorTrap(failure.code);
  }
}
