// What the capture hotkeys make, each file named with a running number in the capture folder
// and announced on standard error: screenshots (PNG in the 4:3 shape at a whole multiple of
// the picture), taken on the window's thread.
#pragma once
#include <filesystem>
#include <string>

#include "host/outputs/display_picture.h"

namespace host {

// $XDG_DATA_HOME/blimz/captures, or ~/.local/share/blimz/captures.
std::filesystem::path defaultCaptureDir();

// Whole factors that show the picture closest to 4:3, at most kMaxScreenshotWidth wide.
struct ScreenshotFactors {
  int x = 1, y = 1;
};
constexpr int kMaxScreenshotWidth = 1600;
ScreenshotFactors screenshotFactors(int width, int height);
Picture scaledPicture(const FrameImage& image, ScreenshotFactors factors);

// The first "<stem>-NNNN.<extension>" not yet in `dir` (made when missing); empty (said) on
// failure.
std::string nextCaptureFile(const std::filesystem::path& dir, const std::string& stem,
                            const std::string& extension);

// The window thread's half of the hotkeys' captures: the screenshots of the picture shown
// (the recordings are the machine thread's, in hotkey_recordings.h).
class HotkeyScreenshots {
 public:
  explicit HotkeyScreenshots(std::filesystem::path dir) : dir_(std::move(dir)) {}
  void take(const FrameImage& image);

 private:
  std::filesystem::path dir_;
};

}  // namespace host
