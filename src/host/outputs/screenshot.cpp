// PNG writing through libpng.
#include "host/outputs/screenshot.h"

#include <png.h>

#include <cstdio>

#include "host/outputs/messages.h"

namespace host {

// Writes an RGB picture as an 8-bit PNG, row by row, and reports each failure as a host message.
// The file is created before anything is encoded, so a later failure leaves a partial one behind.
bool writePng(const std::string& path, const Picture& picture) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    writeHostMessage("cannot write " + path);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so a failure in the png calls below
  // lands in this cleanup. The destroy call accepts null pointers.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    writeHostMessage("cannot write " + path);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png,
                  const_cast<png_bytep>(&picture.rgb[static_cast<size_t>(y) * picture.width * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The last bytes reach the file only now; a full disk shows here.
  const bool written = std::fflush(file) == 0 && !std::ferror(file);
  // fclose comes first in the condition so that the file is closed even when the flush failed.
  if (std::fclose(file) != 0 || !written) {
    writeHostMessage("cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace host
