// The game options screen with its thirteen sliders.
#pragma once

void runOptionsScreen();

void resetGameOptions();
