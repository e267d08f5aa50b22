// The bitmap font cut out of graphics\buy.bin, and the texts drawn with it.
#pragma once
#include <cstdint>
#include <string>

#include "common/bounded_table.h"

// glyphImages / glyphWidths: see the font's owner file.
void buildBitmapFont();
void drawText(int16_t& x, int16_t y, std::string& text);
int16_t centredX(std::string& text);
int16_t glyphWidth(int16_t glyphIndex);  // glyphWidths[glyphIndex], bounds-checked

void resetBitmapFont();
