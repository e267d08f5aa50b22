// The machine thread's half of the hotkeys' captures: Ctrl+F6 records the sound (WAV) and
// Ctrl+F7 the OPL register stream (DRO), each from the moment of the key to the next press or
// the end of the run.
#pragma once
#include <filesystem>
#include <memory>

#include "host/outputs/recording.h"
#include "platform/machine.h"

namespace host {

class HotkeyRecordings {
 public:
  explicit HotkeyRecordings(std::filesystem::path dir) : dir_(std::move(dir)) {}
  ~HotkeyRecordings();
  HotkeyRecordings(const HotkeyRecordings&) = delete;
  HotkeyRecordings& operator=(const HotkeyRecordings&) = delete;

  void toggleAudio(platform::Machine& m) { toggle(m, audio_, Recorded::Sound, "audio", "wav"); }
  void toggleOpl(platform::Machine& m) { toggle(m, opl_, Recorded::Opl, "opl", "dro"); }
  // Ends the recordings still running, at the machine's present time; false when one failed.
  bool finish(platform::Machine& m);
  bool recordingAudio() const { return audio_ != nullptr; }
  bool recordingOpl() const { return opl_ != nullptr; }

 private:
  void toggle(platform::Machine& m, std::unique_ptr<Recording>& running, Recorded what,
              const char* stem, const char* extension);

  std::filesystem::path dir_;
  std::unique_ptr<Recording> audio_, opl_;
};

}  // namespace host
