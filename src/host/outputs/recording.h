// One recording of the machine: its mixed sound as WAV or its OPL register stream as DRO,
// opened on a file, attached to the mixer or the chip, detached and finished, and its end
// said. --capture-audio and --capture-opl record the whole run, byte-exact from machine time
// zero; the hotkeys record from the moment they are pressed, in the sound, faded at both ends,
// and say when they start and stop.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/outputs/dro_capture.h"
#include "host/outputs/recording_fades.h"
#include "host/outputs/wav_capture.h"
#include "platform/machine.h"

namespace host {

enum class Recorded { Sound, Opl };
enum class RecordingEnds {
  WholeRun,  // from machine time zero to the end of the run, as mixed; said only on failure
  FromNow,   // from the present machine time, in the sound and faded; start and end are said
};

class Recording {
 public:
  Recording(Recorded what, RecordingEnds ends) : what_(what), ends_(ends) {}
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // Creates the file; the reason when it cannot be. `startUs`: the machine time it begins at.
  std::string open(const std::string& path, int64_t startUs = 0);
  // Connects the file to the machine's mixer or chip; from now on it records.
  void attach(platform::Machine& m);
  // Disconnects it at the present machine time and completes the file; false (said) when the
  // file could not be written whole.
  bool finish(platform::Machine& m);

  const std::string& path() const { return path_; }

 private:
  void attachSound(platform::Machine& m);
  void attachOpl(platform::Machine& m);
  bool finishSound(platform::Machine& m);
  bool finishOpl(platform::Machine& m);
  void sayEnd(bool written) const;

  Recorded what_;
  RecordingEnds ends_;
  std::string path_;
  std::unique_ptr<WavCapture> wav_;
  std::unique_ptr<FadedRecording> fades_;  // between the mixer and wav_, from now on
  std::unique_ptr<DroCapture> dro_;
};

}  // namespace host
