// PNG output through libpng.
#include "blimztool/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace blimztool {

namespace {

// A 6-bit DAC value as an 8-bit screen value.
uint8_t eightBit(uint8_t dac) { return static_cast<uint8_t>((dac & kDacMax) * 255 / kDacMax); }

}  // namespace

// Writes true colour: each index is replaced by its palette colour, so two indexes of equal colour
// can't be told apart in the result.
void writePng(const std::filesystem::path& path, const Canvas& picture, const Palette& palette) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng will not start");
  }
  // Three bytes per pixel, row after row: a 320 x 200 picture takes 192000 bytes. Pixel (1, 1)
  // starts at (1 * 320 + 1) * 3 = 963.
  std::vector<uint8_t> rows(static_cast<size_t>(picture.width() * picture.height() * 3));
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const Rgb c = palette[picture.at(x, y)];
      uint8_t* px = &rows[static_cast<size_t>((y * picture.width() + x) * 3)];
      px[0] = eightBit(c.r), px[1] = eightBit(c.g), px[2] = eightBit(c.b);
    }
  // Errors in the libpng calls below come back here as a nonzero result. The pixel conversion is
  // finished by then, so only libpng work follows this point.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write " + path.string());
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()),
               static_cast<png_uint_32>(picture.height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // libpng takes one row at a time; row y begins y * width * 3 bytes into the buffer, matching the
  // layout filled above.
  for (int y = 0; y < picture.height(); ++y)
    png_write_row(png, &rows[static_cast<size_t>(y * picture.width() * 3)]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace blimztool
