// Indexed PNG through libpng. The DAC's 6-bit values are stretched to 8 bits on the way out
// and taken back to the nearest 6-bit value on the way in, so a round trip keeps every byte.
#include "blimztool/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace blimztool {

namespace {

// Adding 127, half the divisor, rounds to the nearest step instead of down. With a 6-bit top value
// of 63, 3 becomes (189 + 127) / 255 = 1, while 2 becomes 253 / 255 = 0.
uint8_t sixBit(uint8_t value) { return static_cast<uint8_t>((value * kDacMax + 127) / 255); }

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The returned handle owns the stream, so it is closed on every way out of the caller, a throw
// included. Only the first letter of mode picks the wording of the error.
File open(const std::filesystem::path& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode), std::fclose);
  if (!file)
    throw std::runtime_error(std::string("cannot ") + (*mode == 'r' ? "read " : "write ") +
                             path.string());
  return file;
}

}  // namespace

void writePng(const std::filesystem::path& path, const Canvas& picture, const Palette& palette) {
  File file = open(path, "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // info stays null when png is null, so the single test below catches both failures.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng will not start");
  }
  std::array<png_color, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = {platform::eightBits(palette[i].r), platform::eightBits(palette[i].g),
                  platform::eightBits(palette[i].b)};
  // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
  // Both structs must be freed by hand here; the file is closed by the throw.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write " + path.string());
  }
  png_init_io(png, file.get());
  // The header and palette have to be set before png_write_info, which puts them into the file
  // ahead of the rows.
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()),
               static_cast<png_uint_32>(picture.height()), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  png_write_info(png, info);
  // The canvas holds one index byte per pixel, row after row, so row y starts at y * width and
  // goes to libpng without a copy.
  for (int y = 0; y < picture.height(); ++y)
    png_write_row(png,
                  &picture.pixels()[static_cast<size_t>(y) * static_cast<size_t>(picture.width())]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

IndexedPicture readPng(const std::filesystem::path& path) {
  File file = open(path, "rb");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw std::runtime_error("libpng will not start");
  }
  // These two are declared ahead of setjmp so that a jump back does not pass over their
  // construction.
  IndexedPicture out;
  std::vector<uint8_t> row;
  // Frees the libpng structs and then throws. It never returns, so the code after each check can
  // rely on what was checked.
  auto refuse = [&](const std::string& why) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error(path.string() + ": " + why);
  };
  if (setjmp(png_jmpbuf(png))) refuse("not a readable PNG file");
  png_init_io(png, file.get());
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info),
                    height = png_get_image_height(png, info);
  // Each byte of a row is used directly as a palette index. Smaller depths pack several pixels
  // into a byte, and other colour types hold no index at all.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8)
    refuse("an indexed (palette) PNG of 8 bits per pixel is needed, as `blimztool topng` writes");
  // Compared while still unsigned, before the casts to int and before the canvas is allocated.
  if (width > static_cast<png_uint_32>(kScreenWidth) ||
      height > static_cast<png_uint_32>(kScreenHeight))
    refuse("larger than the 320 x 200 screen");
  png_colorp colours = nullptr;
  int count = 0;
  // A PNG palette may have fewer than 256 entries; the rest keep the initial value from
  // IndexedPicture.
  png_get_PLTE(png, info, &colours, &count);
  for (int i = 0; i < count && i < 256; ++i)
    out.palette[static_cast<size_t>(i)] = {sixBit(colours[i].red), sixBit(colours[i].green),
                                           sixBit(colours[i].blue)};
  out.pixels = Canvas(static_cast<int>(width), static_cast<int>(height));
  row.resize(width);
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (png_uint_32 x = 0; x < width; ++x)
      out.pixels.set(static_cast<int>(x), static_cast<int>(y), row[x]);
  }
  // Reads on past the last row, so an error there also jumps back and refuses the file.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}

}  // namespace blimztool
