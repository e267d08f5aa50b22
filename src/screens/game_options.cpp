// The game options screen: thirteen sliders over graphics\menu.bin, a cursor that moves one
// pixel per frame between 17 rows, and the values turned into slider positions and back.
#include "screens/game_options.h"

#include <algorithm>
#include <array>
#include <limits>

#include "common/bounded_table.h"
#include "fm/sequencer.h"
#include "fm/song_loader.h"
#include "keyboard/keyboard_module.h"
#include "platform/platform.h"
#include "screen/pictures.h"
#include "screen/screen_services.h"
#include "screens/screen_buffer.h"
#include "settings/player_settings.h"

GameOptionsState gameOptionsState;

namespace {

constexpr int16_t kCursorX = 293;
constexpr int16_t kFirstRowY = 24;
constexpr int16_t kLastRowY = 184;
constexpr int16_t kRowPitch = 10;
constexpr int16_t kSliderBelowCursor = 7;
constexpr int16_t kSliderX = 239;
constexpr int16_t kSliderColumns = 52;  // i = 0..51; column 51 stays empty up to position 50
constexpr int16_t kLowest = 0;
constexpr int16_t kHighest = 50;
// The first empty column of a position p lies at x = 240 + p: below this it would lie left
// of the screen.
constexpr int16_t kLowestDrawnPosition = -(kSliderX + 1);

constexpr uint32_t kCursorBlockWords = 500;
constexpr uint32_t kPieceWords = 20;

// How a row's value becomes a slider position, and how Left and Right change it.
enum class Scale { Times, DividedBy };
enum class Change { Step, Toggle };

struct SliderRow {
  int16_t row;
  int16_t PlayerSettings::*option;
  Scale scale;
  int16_t factor;
  Change change;
  int16_t step;  // for Change::Step
};

// Rows 4, 5, 14 and 15 have no slider.
constexpr std::array<SliderRow, 13> kSliderRows = {{
    {0, &PlayerSettings::option1, Scale::Times, 10, Change::Step, 10},
    {1, &PlayerSettings::option2, Scale::Times, 50, Change::Toggle, 0},
    {2, &PlayerSettings::option3, Scale::Times, 50, Change::Toggle, 0},
    {3, &PlayerSettings::option4, Scale::Times, 5, Change::Step, 5},
    {6, &PlayerSettings::option5, Scale::Times, 50, Change::Toggle, 0},
    {7, &PlayerSettings::option6, Scale::Times, 50, Change::Toggle, 0},
    {8, &PlayerSettings::option7, Scale::Times, 50, Change::Toggle, 0},
    {9, &PlayerSettings::option8, Scale::DividedBy, 16, Change::Step, 1},
    {10, &PlayerSettings::option9, Scale::Times, 1, Change::Step, 1},
    {11, &PlayerSettings::option10, Scale::Times, 50, Change::Toggle, 0},
    {12, &PlayerSettings::option11, Scale::Times, 50, Change::Toggle, 0},
    {13, &PlayerSettings::option12, Scale::Times, 25, Change::Step, 25},
    {16, &PlayerSettings::option13, Scale::Times, 50, Change::Toggle, 0},
}};

struct OptionBuffers {
  ScreenBuffer cursorBlock{kCursorBlockWords};
  ScreenBuffer filledPiece{kPieceWords};
  ScreenBuffer emptyPiece{kPieceWords};
};

// A value far outside its range gives a position that cannot be drawn; one that does not
// even fit 16 bits is held at the 16-bit limit, which cannot be drawn either.
int16_t positionFromValue(const SliderRow& r, int16_t value) {
  const int32_t position = r.scale == Scale::Times ? int32_t{value} * r.factor : value / r.factor;
  return static_cast<int16_t>(std::clamp<int32_t>(position, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

int16_t valueFromPosition(const SliderRow& r, int16_t position) {
  return static_cast<int16_t>(r.scale == Scale::Times ? position / r.factor : position * r.factor);
}

int16_t sliderY(int16_t row) {
  return static_cast<int16_t>(kRowPitch * row + kSliderBelowCursor + kFirstRowY);
}

void drawSlider(OptionBuffers& buffers, int16_t row, int16_t position) {
  if (position < kLowestDrawnPosition) raiseError(kIllegalFunctionCall);
  const int16_t y = sliderY(row);
  for (int32_t i = position + 1; i < kSliderColumns; ++i)
    drawBlock(static_cast<int16_t>(kSliderX + i), y, buffers.emptyPiece.bytes(), 0,
              DrawAction::Copy);
  // A position beyond 80 runs past x 319: drawBlock refuses that column with 5.
  for (int32_t i = 0; i <= position; ++i)
    drawBlock(static_cast<int16_t>(kSliderX + i), y, buffers.filledPiece.bytes(), 0,
              DrawAction::Copy);
}

const SliderRow* sliderOfRow(int16_t row, int16_t& index) {
  for (size_t i = 0; i < kSliderRows.size(); ++i) {
    if (kSliderRows[i].row == row) {
      index = static_cast<int16_t>(i);
      return &kSliderRows[i];
    }
  }
  return nullptr;
}

int16_t changedPosition(const SliderRow& r, int16_t old, bool left) {
  if (r.change == Change::Toggle) return left ? kLowest : kHighest;
  const int32_t moved = int32_t{old} + (left ? -r.step : r.step);
  return static_cast<int16_t>(std::clamp<int32_t>(moved, kLowest, kHighest));
}

// Left or Right on the row under the resting cursor; the slider slides there one column a
// frame, with the music going on.
void changeValue(OptionBuffers& buffers, int16_t row) {
  int16_t index = 0;
  const SliderRow* r = sliderOfRow(row, index);
  if (!r) return;
  const int16_t old = gameOptionsState.sliderPositions[index];
  const int16_t changed = changedPosition(*r, old, keyTable[kKeyLeft] != 0);
  gameOptionsState.sliderPositions[index] = changed;
  if (changed == old) return;
  const int16_t d = changed > old ? 1 : -1;
  for (int16_t p = old;; p = static_cast<int16_t>(p + d)) {
    waitVerticalRetrace();
    musicTick();
    drawSlider(buffers, row, p);
    if (p == changed) break;
  }
}

void drawCursor(OptionBuffers& buffers) {
  drawBlock(kCursorX, gameOptionsState.cursorY, buffers.cursorBlock.bytes(), 0, DrawAction::Copy);
}

void runFrames(OptionBuffers& buffers) {
  for (;;) {
    musicTick();
    keyTable[kNoKey] = 0;
    if ((gameOptionsState.cursorY - kFirstRowY) % kRowPitch == 0) gameOptionsState.cursorStep = 0;
    if (keyTable[kKeyDown] != 0) gameOptionsState.cursorStep = 1;
    if (keyTable[kKeyUp] != 0) gameOptionsState.cursorStep = -1;
    if (gameOptionsState.cursorStep == 0 && (keyTable[kKeyLeft] != 0 || keyTable[kKeyRight] != 0))
      changeValue(buffers,
                  static_cast<int16_t>((gameOptionsState.cursorY - kFirstRowY) / kRowPitch));
    gameOptionsState.cursorY = std::clamp<int16_t>(
        static_cast<int16_t>(gameOptionsState.cursorY + gameOptionsState.cursorStep), kFirstRowY,
        kLastRowY);
    waitVerticalRetrace();
    drawCursor(buffers);
    if (keyTable[kKeyEsc] == kKeyHeld) return;
  }
}

}  // namespace

void runOptionsScreen() {
  clearScreen();
  restoreDefaultPalette();
  for (size_t i = 0; i < kSliderRows.size(); ++i)
    gameOptionsState.sliderPositions[static_cast<int>(i)] =
        positionFromValue(kSliderRows[i], playerSettings.*kSliderRows[i].option);
  loadSong("opt-x.ztk");
  OptionBuffers buffers;
  clearScreen();
  setScreenMode(ScreenMode::Graphics320x200);
  setPaletteEntry(0, 0, 0, 12);
  clearScreen();
  loadPicture("graphics\\menu.bin");
  captureBlock(293, 24, 319, 39, buffers.cursorBlock.bytes(), 0);
  captureBlock(239, 41, 239, 45, buffers.emptyPiece.bytes(), 0);
  captureBlock(239, 31, 239, 35, buffers.filledPiece.bytes(), 0);
  gameOptionsState.cursorY = kFirstRowY;
  gameOptionsState.cursorStep = 0;
  for (size_t i = 0; i < kSliderRows.size(); ++i)
    drawSlider(buffers, kSliderRows[i].row, gameOptionsState.sliderPositions[static_cast<int>(i)]);

  runFrames(buffers);

  for (size_t i = 0; i < kSliderRows.size(); ++i)
    playerSettings.*kSliderRows[i].option =
        valueFromPosition(kSliderRows[i], gameOptionsState.sliderPositions[static_cast<int>(i)]);
  applyFreeStartCash();
}

void resetGameOptions() { gameOptionsState = GameOptionsState{}; }
