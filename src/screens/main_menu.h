// The main menu with its scroller, and the recording-options picture.
#pragma once
#include <string>

extern std::string scrollText;

void runMainMenu();
void showRecordingOptions();

void resetMainMenu();
