// The start-up screen: the banner, user.cfg, the command line, the Sound Blaster and the FM
// chip, the start-up sample, then what the menus need (instruments, keyboard, texts, labels).
#include "driver/startup_screen.h"

#include "digital/sample_playback.h"
#include "digital/sound_blaster.h"
#include "fm/fm_chip.h"
#include "fm/instrument_bank.h"
#include "keyboard/keyboard_module.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/screen_services.h"
#include "settings/player_settings.h"
#include "settings/sequential_input.h"

ErrorTexts errorTexts;
MenuItems menuItems;

namespace {

constexpr int16_t kBlack = 0, kRed = 4, kGrey = 7, kBrightWhite = 15;
constexpr int16_t kStartupSampleTimeConstant = 110;
constexpr int16_t kStartupPauseSeconds = 5;
constexpr int kErrorTextLines = 80;
constexpr uint8_t kCarriageReturn = 0x0D, kLineFeed = 0x0A;

const char* const kErrorTextFile = "data\\errs.txt";
const char* const kStartupSample = "rev.snd";
const char* const kSkipOption = "-SKIP";
const char* const kNoSoundOption = "-NOSOUND";

// Code page 437 shading, from full block to light shade.
constexpr char kFull = '\xDB', kDark = '\xB2', kMedium = '\xB1', kLight = '\xB0';

std::string shades(std::initializer_list<char> order) {
  std::string out;
  for (const char c : order) out += std::string(6, c);
  return out;
}

void showBanner() {
  setTextColour(kBlack, kRed);
  printText(shades({kFull, kDark, kMedium, kLight}), false);
  setTextColour(kBrightWhite, kRed);
  printText("    Blimz Tobbles Startup.    ", false);
  setTextColour(kBlack, kRed);
  printText(shades({kLight, kMedium, kDark, kFull}), true);
  setTextColour(kGrey, kBlack);
  printText("", true);
}

// The argument text with leading blanks removed and a..z made upper case.
std::string commandLine() {
  std::string text = commandLineText();
  const size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  platform::upperCaseLetters(text);
  return text;
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The digit after the first "-SKIP"; anything else after it, or nothing, gives 0.
int16_t skipValueOf(const std::string& text) {
  const size_t at = text.find(kSkipOption);
  if (at == std::string::npos) return 0;
  const size_t next = at + std::char_traits<char>::length(kSkipOption);
  if (next >= text.size() || text[next] < '0' || text[next] > '9') return 0;
  return static_cast<int16_t>(text[next] - '0');
}

void setUpDigitalSound() {
  digitalSoundDisabled = 0;
  if (environmentText("BLASTER").empty()) digitalSoundDisabled = 1;
  if (digitalSoundDisabled == 0) {
    printText("Checking for SoundBlaster (sound)...", false);
    parseBlaster();
  }
  auto& sb = soundBlasterConfig;
  if (sb.dmaChannel > kHighestDmaChannel) digitalSoundDisabled = 1;
  if (digitalSoundDisabled == 0) {
    sb.dmaPagePort = dmaPagePortOf(sb.dmaChannel);
    sb.dmaCountPort = dmaCountPortOf(sb.dmaChannel);
    sb.dmaAddressPort = dmaAddressPortOf(sb.dmaChannel);
    if (resetDsp() == 0) digitalSoundDisabled = 1;
  }
  printText("Done!", true);
}

// The first FM test; true when the chip answered and was reset.
bool setUpFmMusic() {
  if (detectFmChip() != 0) {
    printText("Initialising SoundCard (music)... ", false);
    resetFmChip();
    printText("Done!", true);
    return true;
  }
  setTextColour(kRed);
  printText("Can't Do!", true);
  setTextColour(kGrey);
  musicEnabled = 0;
  return false;
}

// One line of a text file: up to the carriage return, the line feed behind it skipped. The
// end of the file ends the last line; at the start of a line it is a failure.
std::string readLine(SequentialInput& input) {
  if (input.atEnd()) raiseError(kInputPastEndOfFile);
  std::string line;
  while (!input.atEnd() && input.peek() != kCarriageReturn) appendTextByte(line, input.get());
  if (input.peek() == kCarriageReturn) {
    input.get();
    if (input.peek() == kLineFeed) input.get();
  }
  return line;
}

void setMenuItems() {
  const char* const labels[] = {"Play game",  "Game options", "Recording options",
                                "Name entry", "Help!!!",      "Quit..."};
  int item = 0;
  for (const char* label : labels) {
    std::string text = label;
    platform::upperCaseLetters(text);
    menuItems[item++] = text;
  }
}

}  // namespace

void readErrorTexts() {
  const int16_t file = openTextRead(kErrorTextFile);
  SequentialInput input = SequentialInput::ofFile(file);
  try {
    for (int line = 1; line <= kErrorTextLines; ++line) errorTexts[line] = readLine(input);
  } catch (const ErrorCode&) {
    closeFile(file);
    throw;
  }
  closeFile(file);
}

void runStartupScreen() {
  restoreTextScreen();
  clearScreen();
  diagnostic("start-up: user.cfg");
  readUserConfig();
  showBanner();
  const std::string options = commandLine();
  playerSettings.skipValue = skipValueOf(options);
  setUpDigitalSound();
  const bool fmInitialised = setUpFmMusic();
  if (contains(options, kNoSoundOption)) {
    digitalSoundDisabled = 1;
    musicEnabled = 0;
  }
  if (digitalSoundDisabled == 0) {
    playSample(kStartupSample, kStartupSampleTimeConstant);
    // The carriage return leaves row 5 empty and starts the text on row 6.
    printText("\rBlimz Tobbles Initialised!", true);
    // A key that cuts the pause short stays in the BIOS buffer, for the name entry to take.
    pauseSeconds(kStartupPauseSeconds);
  }
  closeAllFiles();
  // A chip that did not answer the first test gets a second chance.
  if (!fmInitialised && detectFmChip() != 0) resetFmChip();
  loadInstrumentBank();
  playerSettings.startCash = 0;
  diagnostic("start-up: keyboard module");
  installKeyboardModule();
  clearKeyTable();
  diagnostic("start-up: error texts");
  readErrorTexts();
  setMenuItems();
}

void resetStartupScreen() {
  errorTexts.fill("");
  menuItems.fill("");
}
