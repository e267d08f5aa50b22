// The main menu with its scroller, and the recording-options picture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The scroller text: 3000 characters, refilled from data\scroll.txt by each runMainMenu; each
// character enters the strip at x 300.
constexpr size_t kScrollTextLength = 3000;
constexpr int16_t kScrollerEntryX = 300;
extern std::string scrollText;

// The state of one runMainMenu call, all 0 when the call starts.
struct MainMenuState {
  int16_t scrollLength = 0;  // the low 16 bits of the length of data\scroll.txt
  int16_t scrollIndex = 0;   // 1-based position in scrollText of the character drawn last
  int16_t pixelsLeft = 0;    // frames before the next character enters
  // > 0 wiping (x of the next box), 0 draw the label, -319..-1 sweeping (minus the x of the
  // next marker column), -320 idle: the only state that accepts Up, Down and Space.
  int16_t labelState = 0;
  int16_t selectedItem = 0;  // 0..5, the entry whose label is shown
};
extern MainMenuState mainMenuState;

void runMainMenu();
// scrollText refilled from data\scroll.txt; returns the low 16 bits of the file's length.
int16_t fillScrollText();
void showRecordingOptions();

void resetMainMenu();
