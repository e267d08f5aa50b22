// The game options screen with its thirteen sliders.
#pragma once
#include <cstdint>

#include "common/bounded_table.h"

// The screen's state between frames: one slider position per option, the cursor's place
// and its motion per frame.
struct GameOptionsState {
  Table<int16_t, 0, 12> sliderPositions;
  int16_t cursorY = 24;
  int16_t cursorStep = 0;
};
extern GameOptionsState gameOptionsState;

void runOptionsScreen();

void resetGameOptions();
