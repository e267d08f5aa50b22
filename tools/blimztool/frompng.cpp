// The frompng verb: an indexed PNG back into the game's formats. A 320 x 200 PNG becomes a
// full-screen picture, a smaller one an image file holding one block (an intro frame);
// its palette becomes a palette file when one is named.
#include <cstdio>

#include "blimztool/png_file.h"
#include "blimztool/verbs.h"

namespace blimztool {

int runFrompng(const Arguments& args) {
  if (args.size() != 2 && args.size() != 3) {
    std::fprintf(stderr, "usage: blimztool frompng IN.png OUT [OUT-PALETTE]\n");
    return 2;
  }
  const IndexedPicture picture = readPng(args[0]);
  const Canvas& pixels = picture.pixels;
  const bool fullScreen = pixels.width() == kScreenWidth && pixels.height() == kScreenHeight;
  const Bytes file =
      fullScreen
          ? imageFileBytes(kVideoSegment, pixels.pixels())
          : imageFileBytes(0, imageBlockBytes(pixels.width(), pixels.height(), pixels.pixels()));
  writeHostFile(args[1], file);
  if (args.size() == 3) writeHostFile(args[2], paletteFileBytes(picture.palette));
  return 0;
}

}  // namespace blimztool
