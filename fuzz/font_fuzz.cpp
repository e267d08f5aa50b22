// Fuzz target: any bytes as the font sheet graphics\buy.bin, cut into the bitmap font and
// drawn with drawText: every glyph at the left, and each one at the scroller's entry column.
// seeds: graphics/buy.bin
#include <string>

#include "fuzz_machine.h"
#include "screen/bitmap_font.h"
#include "screen/screen_services.h"
#include "screens/main_menu.h"

namespace {
constexpr int16_t kScrollerY = 180;  // the strip's top row
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::startInput("graphics/buy.bin", data, size);
  resetBitmapFont();
  setScreenMode(ScreenMode::Graphics320x200);
  if (fuzzing::errorCodeOf([] { buildBitmapFont(); }) != 0) return 0;
  std::string all = " ";
  for (int k = 0; k < kFontGlyphs; ++k) all += static_cast<char>(kFirstGlyphCode + k);
  fuzzing::errorCodeOf([&] {
    int16_t x = 0;
    drawText(x, 0, all);
  });
  for (const char c : all) {
    std::string one(1, c);
    fuzzing::errorCodeOf([&] {
      int16_t x = kScrollerEntryX;
      drawText(x, kScrollerY, one);
    });
  }
  return 0;
}
