// FreeType glyph rendering for the demo art.
#include "blimztool/text_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace blimztool {

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

std::string fontFile(FontFace face) {
  return std::string(kFontDir) +
         (face == FontFace::SansBold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

}  // namespace

// Owns both FreeType handles and releases the face before the library it came from. The null tests
// matter when the constructor throws half way: library_ is already built by then, so this
// destructor still runs.
struct TextRenderer::Library {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Library() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

TextRenderer::TextRenderer(FontFace face, int emPixels, double condense)
    : library_(std::make_unique<Library>()) {
  const std::string file = fontFile(face);
  if (FT_Init_FreeType(&library_->library) != 0)
    throw std::runtime_error("FreeType will not start");
  if (FT_New_Face(library_->library, file.c_str(), 0, &library_->face) != 0)
    throw std::runtime_error("cannot open the font " + file +
                             " (Debian package fonts-dejavu-core; scripts/install-deps.sh)");
  // Width 0 means the same as the height.
  FT_Set_Pixel_Sizes(library_->face, 0, static_cast<FT_UInt>(emPixels));
  // FreeType matrices are 16.16 fixed point, so a condense of 0.8 becomes 52429. Only x is scaled,
  // and the advances shrink along with the shapes.
  FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(condense * 65536.0)), 0, 0, 0x10000};
  FT_Set_Transform(library_->face, &matrix, nullptr);
}

// Defined here because unique_ptr needs the complete Library type to delete it.
TextRenderer::~TextRenderer() = default;

// Tries sizes upwards and returns the first whose rendered H is tall enough. For a height of 20 it
// tries 20 to 59 and otherwise settles for 60. Each try opens the font again.
int TextRenderer::emForCapHeight(FontFace face, int capHeight, double condense) {
  for (int em = capHeight; em < capHeight * 3; ++em) {
    TextRenderer probe(face, em, condense);
    if (probe.glyph('H').height >= capHeight) return em;
  }
  return capHeight * 3;
}

GlyphBitmap TextRenderer::glyph(char c) const {
  FT_Face face = library_->face;
  // The cast keeps bytes above 127 from turning into negative character codes.
  if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0)
    throw std::runtime_error(std::string("the font has no glyph for ") + c);
  const FT_GlyphSlot slot = face->glyph;
  GlyphBitmap out;
  out.width = static_cast<int>(slot->bitmap.width);
  out.height = static_cast<int>(slot->bitmap.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  // Advances come in 1/64 pixel; adding 32 rounds to the nearest, so 672 (10.5 pixels) gives 11.
  out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  // The slot is reused by the next load, so the pixels are copied out. Rows there are pitch bytes
  // apart, which may be more than the width, while coverage is packed.
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.coverage[static_cast<size_t>(y) * static_cast<size_t>(out.width) +
                   static_cast<size_t>(x)] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
  return out;
}

// The spacing after the last character is taken off again: advances 10 and 9 with spacing 2 give
// 21.
int TextRenderer::textWidth(const std::string& text, int extraSpacing) const {
  int width = 0;
  for (char c : text) width += glyph(c).advance + extraSpacing;
  return width - (text.empty() ? 0 : extraSpacing);
}

// bitmap_top counts upwards from the baseline while y grows downwards, hence the subtraction. x
// moves on by the same advances that textWidth adds up.
void TextRenderer::draw(int x, int baselineY, const std::string& text, int extraSpacing,
                        const std::function<void(int, int, uint8_t)>& paint) const {
  for (char c : text) {
    const GlyphBitmap g = glyph(c);
    for (int j = 0; j < g.height; ++j)
      for (int i = 0; i < g.width; ++i)
        if (g.at(i, j) > 0) paint(x + g.left + i, baselineY - g.top + j, g.at(i, j));
    x += g.advance + extraSpacing;
  }
}

void drawText(Canvas& canvas, const TextRenderer& font, int x, int baselineY,
              const std::string& text, const std::function<uint8_t(int, int)>& inkAt,
              int extraSpacing) {
  // An indexed canvas cannot blend, so a pixel is inked only from about half coverage. inkAt gets
  // canvas coordinates, which lets the colour vary across the text.
  font.draw(x, baselineY, text, extraSpacing, [&](int px, int py, uint8_t coverage) {
    if (coverage >= 128) canvas.set(px, py, inkAt(px, py));
  });
}

}  // namespace blimztool
