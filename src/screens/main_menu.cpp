// The main menu: title picture, scroller, the one menu label with its wipe and sweep, the
// choice of an entry; and the recording-options picture.
#include "screens/main_menu.h"

#include <algorithm>
#include <vector>

#include "digital/sample_playback.h"
#include "driver/launch_shutdown.h"
#include "driver/startup_screen.h"
#include "fm/sequencer.h"
#include "fm/song_loader.h"
#include "keyboard/keyboard_module.h"
#include "platform/platform.h"
#include "screen/bitmap_font.h"
#include "screen/pictures.h"
#include "screen/screen_services.h"
#include "screens/game_options.h"
#include "screens/name_entry.h"
#include "screens/screen_buffer.h"
#include "settings/player_settings.h"

std::string scrollText;
MainMenuState mainMenuState;

namespace {

constexpr char kBlank = ' ';

constexpr uint32_t kStripBlockWords = 2801;
constexpr uint32_t kMarkerBlockWords = 33;

// The scroller strip: rows 180..196; a new character enters at x 300, the strip moves left
// by one pixel per frame, and column 299 is flipped by the marker.
constexpr int16_t kStripTop = 180;
constexpr int16_t kStripBottom = 196;
constexpr int16_t kStripLeft = 16;
constexpr int16_t kStripRight = 319;
constexpr int16_t kMarkerColumnX = 299;
constexpr int16_t kMarkerColour = 2;
constexpr int16_t kMarkerHeight = 17;

// The label: drawn at y 44; wiped in boxes of rows 44..62, 6 columns wide, 5 apart.
constexpr int16_t kLabelY = 44;
constexpr int16_t kWipeBottom = 62;
constexpr int16_t kWipeBoxExtra = 5;
constexpr int16_t kWipeStep = 5;
constexpr int16_t kWipeStart = 320;
constexpr int16_t kLabelIdle = -320;
constexpr int16_t kSweepColumnsPerFrame = 3;

constexpr int16_t kPlayGame = 0, kGameOptions = 1, kRecordingOptions = 2, kNameEntry = 3, kHelp = 4,
                  kQuit = 5;

constexpr int16_t kJingleTimeConstant = 211;
constexpr int16_t kRecordingPauseSeconds = 2;

// The screen, in this order: song, mode, font, palette, title picture, jingle.
void loadMenuScreen() {
  loadSong("pinapple.ztk");
  setScreenMode(ScreenMode::Graphics320x200);
  buildBitmapFont();
  loadPalette("graphics\\blimztit.pal");
  loadPicture("graphics\\blimztit.bin");
  playSample("blimztob.snd", kJingleTimeConstant);
}

// The marker line, which stays visible on the title, captured as the 1 x 17 marker column.
void captureMarker(ByteBuffer marker) {
  drawLine(0, 0, 0, kMarkerHeight - 1, kMarkerColour);
  captureBlock(0, 0, 0, kMarkerHeight - 1, marker, 0);
}

// The one-character text at a 1-based position; past the text's end it is empty.
std::string scrollCharacterAt(int16_t position) {
  if (position < 1 || static_cast<size_t>(position) > scrollText.size()) return "";
  return scrollText.substr(static_cast<size_t>(position - 1), 1);
}

void startScrollerCharacter(MainMenuState& state) {
  state.scrollIndex += 1;
  if (state.scrollIndex >= state.scrollLength - 1) state.scrollIndex = 1;
  keyTable[kNoKey] = 0;
  std::string character = scrollCharacterAt(state.scrollIndex);
  // drawText upper-cases its text; the width is that of the stored character, so a
  // lower-case letter or a line break has no glyph width (9).
  const std::string stored = character;
  int16_t x = kScrollerEntryX;
  drawText(x, kStripTop, character);
  // Past the 3000th character there is no code to take (5).
  if (stored.empty()) raiseError(kIllegalFunctionCall);
  const auto code = static_cast<uint8_t>(stored[0]);
  state.pixelsLeft = characterAdvance(code);
}

void scrollStrip(ByteBuffer strip, ByteBuffer marker) {
  drawBlock(kStripLeft - 1, kStripTop, strip, 0, DrawAction::Copy);
  drawBlock(kMarkerColumnX, kStripTop, marker, 0, DrawAction::ExclusiveOr);
}

void labelStep(MainMenuState& state, ByteBuffer marker) {
  std::string& label = menuItems[state.selectedItem];
  if (state.labelState > 0) {
    fillBox(state.labelState, kLabelY, state.labelState + kWipeBoxExtra, kWipeBottom, 0);
    state.labelState -= kWipeStep;
  } else if (state.labelState == 0) {
    const int16_t x = centredX(label);
    int16_t drawX = x;
    drawText(drawX, kLabelY, label);
    state.labelState = static_cast<int16_t>(-x);
  } else if (state.labelState > kLabelIdle) {
    for (int16_t i = 0; i < kSweepColumnsPerFrame; ++i) {
      drawBlock(static_cast<int16_t>(-state.labelState), kLabelY, marker, 0,
                DrawAction::ExclusiveOr);
      state.labelState -= 1;
    }
    if (centredX(label) - platform::kScreenWidth >= state.labelState) state.labelState = kLabelIdle;
  }
}

// Up, Down and Space need the label at rest; Esc works in any state. Each test sees the
// effects of the ones before it, so Up wins over Down and a moved label ignores Space.
bool keysChooseEntry(MainMenuState& state) {
  if (keyTable[kKeyUp] == kKeyHeld && state.labelState == kLabelIdle &&
      state.selectedItem > kPlayGame) {
    state.selectedItem -= 1;
    state.labelState = kWipeStart;
  }
  if (keyTable[kKeyDown] == kKeyHeld && state.labelState == kLabelIdle &&
      state.selectedItem < kQuit) {
    state.selectedItem += 1;
    state.labelState = kWipeStart;
  }
  if (keyTable[kKeySpace] == kKeyHeld && state.labelState == kLabelIdle) return true;
  if (keyTable[kKeyEsc] == kKeyHeld && state.selectedItem != kQuit) {
    state.selectedItem = kQuit;
    state.labelState = kWipeStart;
  }
  return false;
}

// One frame; true when Space has chosen the selected entry.
bool runFrame(MainMenuState& state, ByteBuffer strip, ByteBuffer marker) {
  keyTable[kNoKey] = 0;
  if (state.pixelsLeft <= 0) startScrollerCharacter(state);
  captureBlock(kStripLeft, kStripTop, kStripRight, kStripBottom, strip, 0);
  waitVerticalRetrace();
  scrollStrip(strip, marker);
  labelStep(state, marker);
  state.pixelsLeft -= 1;
  musicTick();
  return keysChooseEntry(state);
}

void carryOutChoice(int16_t selectedItem) {
  switch (selectedItem) {
    case kPlayGame:
      launchGame();
    case kGameOptions:
      runOptionsScreen();
      break;
    case kRecordingOptions:
      showRecordingOptions();
      break;
    case kNameEntry:
      playerSettings.playerName = enterName();
      break;
    case kHelp:
      shutdown();
    case kQuit:
      farewell();
    default:
      break;
  }
}

}  // namespace

// The byte count taken is the low 16 bits of the file length; a count that is negative as a
// 16-bit number is an illegal read, so files of 32768..65535 bytes fail here with 5.
int16_t fillScrollText() {
  const int16_t file = openTextRead("data\\scroll.txt");
  const auto scrollLength = static_cast<int16_t>(fileLength(file) & 0xFFFF);
  if (scrollLength < 0) raiseError(kIllegalFunctionCall);
  std::vector<uint8_t> bytes(static_cast<size_t>(scrollLength));
  const int32_t got = readFileBytes(file, bytes.data(), scrollLength);
  closeFile(file);
  bytes.resize(std::min(static_cast<size_t>(std::max(0, got)), kScrollTextLength));
  scrollText.assign(bytes.begin(), bytes.end());
  scrollText.resize(kScrollTextLength, kBlank);
  return scrollLength;
}

void runMainMenu() {
  MainMenuState& state = mainMenuState;
  state = MainMenuState{};
  loadMenuScreen();
  // Both buffers are given back when the call returns, after the chosen screen has run.
  ScreenBuffer stripBlock(kStripBlockWords);
  ScreenBuffer markerBlock(kMarkerBlockWords);
  state.scrollLength = fillScrollText();
  captureMarker(markerBlock.bytes());
  state.labelState = 0;
  while (!runFrame(state, stripBlock.bytes(), markerBlock.bytes())) {
  }
  carryOutChoice(state.selectedItem);
}

void showRecordingOptions() {
  clearScreen();
  restoreDefaultPalette();
  loadPicture("graphics\\recmenu.bin");
  // No musicTick here: the music stands still for the two seconds.
  pauseSeconds(kRecordingPauseSeconds);
}

void resetMainMenu() {
  scrollText.clear();
  mainMenuState = MainMenuState{};
}
