// Screenshots and recordings started by the hotkeys.
#include "host/outputs/hotkey_captures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/outputs/messages.h"
#include "host/outputs/screenshot.h"

namespace host {
namespace {

constexpr int kLastNumber = 9999;

void say(const std::string& text) { writeHostMessage(text); }

}  // namespace

std::filesystem::path defaultCaptureDir() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return std::filesystem::path(data) / "blimz" / "captures";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "blimz" /
         "captures";
}

ScreenshotFactors screenshotFactors(int width, int height) {
  ScreenshotFactors best;
  double bestError = INFINITY;
  for (int x = 1; x * width <= kMaxScreenshotWidth || x == 1; ++x) {
    // The height that makes 4:3 from this width, to the nearest whole factor.
    const int y = std::max(1, static_cast<int>(std::lround(x * width * 3.0 / 4.0 / height)));
    const double error = std::fabs(std::log(double(x * width) / (y * height) * 3.0 / 4.0));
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
    const uint32_t* row = image.row(y / f.y);
    for (int x = 0; x < out.width; ++x) {
      const uint32_t c = row[x / f.x];
      *p++ = static_cast<uint8_t>(c >> 16), *p++ = static_cast<uint8_t>(c >> 8),
      *p++ = static_cast<uint8_t>(c);
    }
  }
  return out;
}

HotkeyCaptures::~HotkeyCaptures() = default;

std::string HotkeyCaptures::nextFile(const std::string& stem, const std::string& extension) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) {
    say("cannot make the capture folder " + dir_.string() + ": " + ec.message());
    return {};
  }
  for (int n = 1; n <= kLastNumber; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s-%04d.%s", stem.c_str(), n, extension.c_str());
    const std::filesystem::path path = dir_ / name;
    if (!std::filesystem::exists(path, ec)) return path.string();
  }
  say("the capture folder " + dir_.string() + " is full");
  return {};
}

void HotkeyCaptures::screenshot(const FrameImage& image) {
  const std::string path = nextFile("screenshot", "png");
  if (path.empty()) return;
  if (writePng(path, scaledPicture(image, screenshotFactors(image.width, image.height))))
    say("screenshot " + path);
}

void HotkeyCaptures::toggleAudio(platform::Machine& m) {
  if (wav_) {
    stopAudio(m);
    return;
  }
  const std::string path = nextFile("audio", "wav");
  if (path.empty()) return;
  auto wav = std::make_unique<WavCapture>();
  if (const std::string why = wav->open(path); !why.empty()) return say(why);
  // Everything up to now is mixed first, so the recording starts at this moment. When nobody
  // listened until now, the frames still to come out of the mixer's delay are silent: they
  // are left out, so the recording starts in the sound.
  m.mixer().advanceTo(m.clock().nowUs());
  const int unheard = m.mixer().heard() ? 0 : platform::kMixLatencyFrames;
  fades_ = std::make_unique<FadedRecording>(*wav, unheard);
  m.mixer().addSink(fades_.get());
  wav_ = std::move(wav);
  wavPath_ = path;
  say("recording audio to " + path);
}

bool HotkeyCaptures::stopAudio(platform::Machine& m) {
  m.mixer().advanceTo(m.clock().nowUs());
  m.mixer().removeSink(fades_.get());
  fades_->finish();
  fades_.reset();
  const bool ok = wav_->finish();
  say((ok ? "audio recorded in " : "writing failed: ") + wavPath_);
  wav_.reset();
  return ok;
}

void HotkeyCaptures::toggleOpl(platform::Machine& m) {
  if (dro_) {
    stopOpl(m);
    return;
  }
  const std::string path = nextFile("opl", "dro");
  if (path.empty()) return;
  auto dro = std::make_unique<DroCapture>();
  const int64_t nowUs = m.clock().nowUs();
  if (const std::string why = dro->open(path, nowUs); !why.empty()) return say(why);
  // The chip's registers as they stand, so the recording plays from here as the chip sounds.
  for (int reg = 0; reg < 256; ++reg)
    if (m.opl2().reg(static_cast<uint8_t>(reg)))
      dro->registerWritten(nowUs, static_cast<uint8_t>(reg),
                           m.opl2().reg(static_cast<uint8_t>(reg)));
  m.opl2().addListener(dro.get());
  dro_ = std::move(dro);
  droPath_ = path;
  say("recording OPL to " + path);
}

bool HotkeyCaptures::stopOpl(platform::Machine& m) {
  m.opl2().removeListener(dro_.get());
  const bool ok = dro_->finish(m.clock().nowUs());
  say((ok ? "OPL recorded in " : "writing failed: ") + droPath_);
  dro_.reset();
  return ok;
}

bool HotkeyCaptures::finish(platform::Machine& m) {
  bool ok = true;
  if (wav_) ok = stopAudio(m) && ok;
  if (dro_) ok = stopOpl(m) && ok;
  return ok;
}

}  // namespace host
