// The bitmap font cut out of graphics\buy.bin, and the texts drawn with it.
#pragma once
#include <cstdint>
#include <string>

#include "common/bounded_table.h"

// The font: slot k of glyphImages (words k * 170 .. k * 170 + 169) holds the ImageBlock of
// glyph k, the character 33 + k; glyphWidths[k] is its advance. Slot 58 stays empty.
constexpr uint8_t kFirstGlyphCode = 33;  // "!"
constexpr int kFontGlyphs = 58;
constexpr int kFontSlots = 59;
constexpr int kFontSlotWords = 170;
struct BitmapFont {
  Table<int16_t, 0, kFontSlots * kFontSlotWords - 1> glyphImages;
  Table<int16_t, 0, kFontGlyphs - 1> glyphWidths;
};
extern BitmapFont bitmapFont;

void buildBitmapFont();
void drawText(int16_t& x, int16_t y, std::string& text);
int16_t centredX(std::string& text);
int16_t glyphWidth(int16_t glyphIndex);  // glyphWidths[glyphIndex], bounds-checked
// How far a typed or scrolled character moves the line on: 8 for a blank, else its glyph's
// width. A code without a glyph is outside glyphWidths (9).
int16_t characterAdvance(uint8_t code);

void resetBitmapFont();
