// The run's outputs, owned in one place so that every ending finishes all of them.
#include "host/run/run_outputs.h"

#include "host/outputs/display_picture.h"
#include "host/outputs/messages.h"
#include "host/outputs/screenshot.h"
#include "host/outputs/state_dump.h"
#include "host/run/host_options.h"

namespace host {

bool takeScreenshot(const std::string& path) {
  Picture picture;
  renderPicture(platform::machine().vga(), picture);
  return writePng(path, picture);
}

RunOutputs::~RunOutputs() {
  if (trace_) std::fclose(trace_);
}

std::optional<std::string> RunOutputs::open(const HostOptions& options) {
  tracePath_ = options.tracePortsFile;
  wavPath_ = options.captureAudioFile;
  droPath_ = options.captureOplFile;
  dumpPath_ = options.dumpStateFile;
  screenshotPath_ = options.screenshotFile;
  if (!tracePath_.empty()) {
    trace_ = std::fopen(tracePath_.c_str(), "w");
    if (!trace_) return "cannot write " + tracePath_;
  }
  if (!wavPath_.empty()) {
    wav_ = std::make_unique<WavCapture>();
    if (std::string why = wav_->open(wavPath_); !why.empty()) return why;
  }
  if (!droPath_.empty()) {
    dro_ = std::make_unique<DroCapture>();
    if (std::string why = dro_->open(droPath_); !why.empty()) return why;
  }
  return std::nullopt;
}

void RunOutputs::attach(platform::Machine& m) {
  if (trace_) m.ports().setTrace(trace_);
  if (wav_) m.mixer().addSink(wav_.get());
  if (dro_) m.opl2().addListener(dro_.get());
}

bool RunOutputs::finish(platform::Machine& m, const platform::RunEnded& end) {
  bool complete = true;
  if (!dumpPath_.empty()) complete = writeStateDump(dumpPath_, end) && complete;
  if (!screenshotPath_.empty()) complete = takeScreenshot(screenshotPath_) && complete;
  // The captures end where the run ended, in machine time.
  m.mixer().finishAt(m.clock().nowUs());
  if (wav_) {
    m.mixer().removeSink(wav_.get());
    if (!wav_->finish()) {
      writeHostMessage("writing " + wavPath_ + " failed");
      complete = false;
    }
    wav_.reset();
  }
  if (dro_) {
    m.opl2().removeListener(dro_.get());
    if (!dro_->finish(m.clock().nowUs())) {
      writeHostMessage("writing " + droPath_ + " failed");
      complete = false;
    }
    dro_.reset();
  }
  if (trace_) {
    m.ports().setTrace(nullptr);
    const bool written = !std::ferror(trace_);
    if (std::fclose(trace_) != 0 || !written) {
      writeHostMessage("writing " + tracePath_ + " failed");
      complete = false;
    }
    trace_ = nullptr;
  }
  return complete;
}

}  // namespace host
