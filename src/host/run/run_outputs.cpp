// The run's outputs, owned in one place so that every ending finishes all of them.
#include "host/run/run_outputs.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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

namespace {

// Why a file cannot be made at that path, looked at before the run so that an output
// written only at its end is not lost to a missing folder; nothing when it can.
std::optional<std::string> folderProblem(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const std::filesystem::path shown = folder.empty() ? "." : folder;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "cannot write " + path + ": it is a folder";
  // A file that is there (a device such as /dev/null, or one to replace) needs only itself.
  if (std::filesystem::exists(path, ec)) {
    if (::access(path.c_str(), W_OK) != 0)
      return "cannot write " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (!std::filesystem::exists(shown, ec))
    return "cannot write " + path + ": the folder " + shown.string() + " does not exist";
  if (!std::filesystem::is_directory(shown, ec))
    return "cannot write " + path + ": " + shown.string() + " is not a folder";
  if (::access(shown.c_str(), W_OK | X_OK) != 0)
    return "cannot write " + path + ": " + shown.string() + ": " + std::strerror(errno);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RunOutputs::checkFolders(const HostOptions& options) {
  for (const std::string* path :
       {&options.tracePortsFile, &options.captureAudioFile, &options.captureOplFile,
        &options.dumpStateFile, &options.screenshotFile, &options.recordScriptFile})
    if (!path->empty())
      if (auto why = folderProblem(*path)) return why;
  return std::nullopt;
}

RunOutputs::~RunOutputs() {
  if (trace_) std::fclose(trace_);
}

std::optional<std::string> RunOutputs::open(const HostOptions& options) {
  tracePath_ = options.tracePortsFile;
  dumpPath_ = options.dumpStateFile;
  screenshotPath_ = options.screenshotFile;
  if (auto why = checkFolders(options)) return why;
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
