// Screenshots taken by the hotkey, and the capture folder's file names.
#include "host/outputs/hotkey_captures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/outputs/messages.h"
#include "host/outputs/screenshot.h"

namespace host {
namespace {

// Names numbered capture files and turns a frame into a PNG screenshot. Taking one first finds a
// free file name, then picks whole scale factors from the frame's size, enlarges the frame into an
// RGB picture and passes that to the PNG writer. Without a name nothing is scaled or written.
constexpr int kLastNumber = 9999;

void say(const std::string& text) { writeHostMessage(text); }

}  // namespace

std::filesystem::path defaultCaptureDir() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME counts. With HOME unset or empty as well, the folder lies under
  // the current directory.
  if (data && *data == '/') return std::filesystem::path(data) / "blimz" / "captures";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "blimz" /
         "captures";
}

ScreenshotFactors screenshotFactors(int width, int height) {
  ScreenshotFactors best;
  double bestError = INFINITY;
  // The x == 1 case lets a picture already wider than the limit through at its own width.
  for (int x = 1; x * width <= kMaxScreenshotWidth || x == 1; ++x) {
    // The height that makes 4:3 from this width, to the nearest whole factor.
    const int y = std::max(1, static_cast<int>(std::lround(x * width * 3.0 / 4.0 / height)));
    // The logarithm weighs a shape twice too wide the same as one twice too narrow.
    const double error = std::fabs(std::log(double(x * width) / (y * height) * 3.0 / 4.0));
    // For 320x200, x runs from 1 to 5 and 5 by 6 gives exactly 4:3 at 1600x1200. The small margin
    // lets the smaller factors win a tie, so 640x480 stays 1 by 1.
    if (error < bestError - 1e-12) best = {x, y}, bestError = error;
  }
  return best;
}

Picture scaledPicture(const FrameImage& image, ScreenshotFactors f) {
  Picture out;
  out.width = image.width * f.x;
  out.height = image.height * f.y;
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  uint8_t* p = out.rgb.data();
  for (int y = 0; y < out.height; ++y) {
    // The integer divisions repeat each source row f.y times and each pixel f.x times, with no
    // blending.
    const uint32_t* row = image.row(y / f.y);
    for (int x = 0; x < out.width; ++x) {
      const uint32_t c = row[x / f.x];
      *p++ = static_cast<uint8_t>(c >> 16), *p++ = static_cast<uint8_t>(c >> 8),
      *p++ = static_cast<uint8_t>(c);
    }
  }
  return out;
}

std::string nextCaptureFile(const std::filesystem::path& dir, const std::string& stem,
                            const std::string& extension) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    say("cannot make the capture folder " + dir.string() + ": " + ec.message());
    return {};
  }
  for (int n = 1; n <= kLastNumber; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s-%04d.%s", stem.c_str(), n, extension.c_str());
    const std::filesystem::path path = dir / name;
    // The search starts at 1 on each call, so a gap left by a deleted file is filled first.
    if (!std::filesystem::exists(path, ec)) return path.string();
  }
  say("the capture folder " + dir.string() + " is full");
  return {};
}

void HotkeyScreenshots::take(const FrameImage& image) {
  const std::string path = nextCaptureFile(dir_, "screenshot", "png");
  if (path.empty()) return;
  if (writePng(path, scaledPicture(image, screenshotFactors(image.width, image.height))))
    say("screenshot " + path);
}

}  // namespace host
