// What the capture hotkeys make: screenshots (PNG in the 4:3 shape at a whole multiple of the
// picture) and recordings of the audio (WAV, faded in and out at its ends) and of the OPL
// register stream (DRO), each file named with a running number in the capture folder and
// announced on standard error.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "host/outputs/display_picture.h"
#include "host/outputs/dro_capture.h"
#include "host/outputs/recording_fades.h"
#include "host/outputs/wav_capture.h"
#include "platform/machine.h"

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

class HotkeyCaptures {
 public:
  explicit HotkeyCaptures(std::filesystem::path dir) : dir_(std::move(dir)) {}
  ~HotkeyCaptures();
  HotkeyCaptures(const HotkeyCaptures&) = delete;
  HotkeyCaptures& operator=(const HotkeyCaptures&) = delete;

  void screenshot(const FrameImage& image);
  void toggleAudio(platform::Machine& m);
  void toggleOpl(platform::Machine& m);
  // Ends the recordings still running, at the machine's present time; false when one failed.
  bool finish(platform::Machine& m);
  bool recordingAudio() const { return wav_ != nullptr; }
  bool recordingOpl() const { return dro_ != nullptr; }

 private:
  // The first "<stem>-NNNN.<extension>" not yet in the folder (made when missing); empty on
  // failure.
  std::string nextFile(const std::string& stem, const std::string& extension);
  bool stopAudio(platform::Machine& m);
  bool stopOpl(platform::Machine& m);

  std::filesystem::path dir_;
  std::unique_ptr<WavCapture> wav_;
  std::unique_ptr<FadedRecording> fades_;  // between the mixer and wav_
  std::string wavPath_;
  std::unique_ptr<DroCapture> dro_;
  std::string droPath_;
};

}  // namespace host
