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
  dumpPath_ = options.dumpStateFile;
  screenshotPath_ = options.screenshotFile;
  if (!tracePath_.empty()) {
    trace_ = std::fopen(tracePath_.c_str(), "w");
    if (!trace_) return "cannot write " + tracePath_;
  }
  if (!options.captureAudioFile.empty()) {
    audio_ = std::make_unique<Recording>(Recorded::Sound, RecordingEnds::WholeRun);
    if (std::string why = audio_->open(options.captureAudioFile); !why.empty()) return why;
  }
  if (!options.captureOplFile.empty()) {
    opl_ = std::make_unique<Recording>(Recorded::Opl, RecordingEnds::WholeRun);
    if (std::string why = opl_->open(options.captureOplFile); !why.empty()) return why;
  }
  return std::nullopt;
}

void RunOutputs::attach(platform::Machine& m) {
  if (trace_) m.ports().setTrace(trace_);
  if (audio_) audio_->attach(m);
  if (opl_) opl_->attach(m);
}

bool RunOutputs::finish(platform::Machine& m, const platform::RunEnded& end) {
  bool complete = true;
  if (!dumpPath_.empty()) complete = writeStateDump(dumpPath_, end) && complete;
  if (!screenshotPath_.empty()) complete = takeScreenshot(screenshotPath_) && complete;
  // The captures end where the run ended, in machine time.
  m.mixer().finishAt(m.clock().nowUs());
  for (auto* recording : {&audio_, &opl_}) {
    if (*recording) complete = (*recording)->finish(m) && complete;
    recording->reset();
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
