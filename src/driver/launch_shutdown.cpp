// The two orderly endings: starting the game program with the settings saved, and shutting
// down with the keyboard module removed and the sound hardware quiet; and the farewell.
#include "driver/launch_shutdown.h"

#include "digital/sample_playback.h"
#include "fm/fm_chip.h"
#include "fm/sequencer.h"
#include "keyboard/keyboard_module.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/screen_services.h"
#include "settings/player_settings.h"

namespace {

const char* const kDefaultPlayerName = "Player!!!";
const char* const kGameProgram = "MainGame";
const char* const kProgramExtension = ".EXE";

const char* const kFarewellSample = "ohno.snd";
constexpr int16_t kFarewellTimeConstant = 150;

// DOS completes a program name without an extension with ".EXE"; the name is looked for in
// upper case in the current directory.
std::string programFileName(const std::string& name) {
  std::string file = name.find('.') == std::string::npos ? name + kProgramExtension : name;
  platform::upperCaseLetters(file);
  return file;
}

}  // namespace

void launchGame() {
  silenceAllChannels();
  if (playerSettings.playerName.empty()) playerSettings.playerName = kDefaultPlayerName;
  applyFreeStartCash();
  writeUserConfig();
  closeAllFiles();
  // The keyboard module stays installed and the Sound Blaster is left as it is.
  startProgramInPlace(programFileName(kGameProgram));
}

void shutdown() {
  while (anyKeyDown() != 0) {
  }
  removeKeyboardModule();
  resetFmChip();
  if (digitalSoundDisabled == 0) speakerOff();
  closeAllFiles();
  endProgram(0);
}

void farewell() {
  playSample(kFarewellSample, kFarewellTimeConstant);
  restoreTextScreen();
  printText("Until next time...", true);
  printText("", true);
  shutdown();
}
