// The files a run writes for the host (port trace, audio and OPL captures, state dump,
// screenshot): opened before the run starts and finished however it ends.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "host/outputs/recording.h"
#include "platform/ending.h"
#include "platform/machine.h"

namespace host {

struct HostOptions;

// Writes the shown picture as PNG; false (said on standard error) when that failed.
bool takeScreenshot(const std::string& path);

class RunOutputs {
 public:
  RunOutputs() = default;
  ~RunOutputs();
  RunOutputs(const RunOutputs&) = delete;
  RunOutputs& operator=(const RunOutputs&) = delete;

  // Whether every output asked for can be made where it is to go (its folder is there and
  // writable), before anything is written; the reason when one cannot be.
  static std::optional<std::string> checkFolders(const HostOptions& options);
  // Creates the files that are written while the run goes; the reason when one cannot be.
  std::optional<std::string> open(const HostOptions& options);
  bool capturesAudio() const { return audio_ != nullptr; }
  // Connects the trace and the captures to the machine's bus, mixer and chip.
  void attach(platform::Machine& m);
  // Writes the dump and the screenshot, brings the captures to the end of the run in
  // machine time and closes every file. False when any of them is incomplete.
  bool finish(platform::Machine& m, const platform::RunEnded& end);

 private:
  std::string tracePath_, dumpPath_, screenshotPath_;
  std::FILE* trace_ = nullptr;
  std::unique_ptr<Recording> audio_, opl_;
};

}  // namespace host
