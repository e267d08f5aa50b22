// The topng verb: a picture file (a full-screen ImageFile, or an intro frame holding one
// ImageBlock) shown through a palette file as a PNG.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "blimztool/png_file.h"
#include "blimztool/verbs.h"

namespace blimztool {

namespace {

// The name "default" is taken before any file lookup, so a palette file called that needs a path
// such as ./default.
Palette paletteFrom(const std::string& name) {
  if (name == "default") return defaultVgaPalette();
  const auto bytes = readHostFile(name);
  if (!bytes || bytes->size() < kPaletteFileBytes)
    throw std::runtime_error(name + ": not a palette file of 768 bytes");
  Palette palette{};
  // Masking wraps an oversized component instead of clamping it: with a maximum of 63, 64 becomes
  // 0.
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = {static_cast<uint8_t>((*bytes)[3 * i] & kDacMax),
                  static_cast<uint8_t>((*bytes)[3 * i + 1] & kDacMax),
                  static_cast<uint8_t>((*bytes)[3 * i + 2] & kDacMax)};
  return palette;
}

// An intro frame's data is one block (width×8, height, pixels); a picture is raw rows.
Canvas pictureFrom(const std::string& name) {
  const auto bytes = readHostFile(name);
  if (!bytes) throw std::runtime_error("cannot read " + name);
  const auto file = parseImageFile(*bytes);
  if (!file) throw std::runtime_error(name + ": shorter than an image file header");
  const Bytes& data = file->data;
  if (data.size() >= kImageBlockHeaderBytes) {
    // The first field holds eight times the width, so 2560 means 320 pixels.
    const int width = readLe16(data, 0) / 8, height = readLe16(data, 2);
    // Only an exact size match marks a block; any other data, even one byte longer, falls through
    // to raw rows.
    if (width > 0 && height > 0 &&
        data.size() == kImageBlockHeaderBytes + static_cast<size_t>(width * height)) {
      Canvas block(width, height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          block.set(x, y, data[kImageBlockHeaderBytes + static_cast<size_t>(y * width + x)]);
      return block;
    }
  }
  Canvas screen(kScreenWidth, kScreenHeight);
  // Short data fills only the leading pixels, and excess bytes are dropped. On a 320-wide screen
  // byte 325 lands at (5, 1).
  for (size_t i = 0; i < data.size() && i < static_cast<size_t>(kPictureBytes); ++i)
    screen.set(static_cast<int>(i % kScreenWidth), static_cast<int>(i / kScreenWidth), data[i]);
  return screen;
}

}  // namespace

// A wrong argument count returns 2; later failures throw, leaving the report to the caller.
int runTopng(const Arguments& args) {
  if (args.size() != 3 && args.size() != 4) {
    std::fprintf(stderr, "usage: blimztool topng PICTURE PALETTE OUT.png [SCALE]\n");
    return 2;
  }
  const int scale = args.size() == 4 ? std::stoi(args[3]) : 1;
  if (scale < 1 || scale > 8) throw std::runtime_error("SCALE is a whole number 1..8");
  const Canvas picture = pictureFrom(args[0]);
  Canvas scaled(picture.width() * scale, picture.height() * scale);
  // Integer division repeats each source pixel as a square: at scale 3, output columns 3 to 5 read
  // column 1.
  for (int y = 0; y < scaled.height(); ++y)
    for (int x = 0; x < scaled.width(); ++x) scaled.set(x, y, picture.at(x / scale, y / scale));
  // The palette loads before writePng is entered, so a bad one throws with no PNG begun.
  writePng(args[2], scaled, paletteFrom(args[1]));
  return 0;
}

}  // namespace blimztool
