// Screen services: display modes, text output at a cursor, the palette and its files,
// and the vertical retrace.
#pragma once
#include <cstdint>
#include <string>

#include "platform/platform.h"

using ScreenMode = platform::ScreenMode;

// The text state: cursor (from 1) and colours.
struct TextState {
  int16_t row = 1;
  int16_t column = 1;
  int16_t foreground = 7;
  int16_t background = 0;
};
extern TextState textState;

void setScreenMode(ScreenMode mode);
ScreenMode currentScreenMode();
void restoreTextScreen();
void clearScreen();
void setTextColour(int16_t foreground);
void setTextColour(int16_t foreground, int16_t background);
void setCursor(int16_t row, int16_t column);
void printText(const std::string& text, bool lineEnd);
void printNumber(int16_t value, bool lineEnd);
void printNumber(int32_t value, bool lineEnd);
void printNumber(double value, bool lineEnd);
// A palette file holds 256 colours of red, green and blue bytes.
constexpr int kPaletteFileBytes = 768;
void loadPalette(const std::string& name);
void blackPalette();
void restoreDefaultPalette();
void setPaletteEntry(int16_t index, int16_t red, int16_t green, int16_t blue);
void waitVerticalRetrace();

// The console number format: sign position, digits, one trailing blank.
std::string consoleNumber(int32_t value);
std::string consoleNumber(double value);

void resetScreenServices();
