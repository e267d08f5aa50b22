// The life of a recording, the same for a whole run and for a hotkey's.
#include "host/outputs/recording.h"

#include "host/outputs/messages.h"

namespace host {
namespace {

constexpr int kOplRegisters = 256;

const char* nameOf(Recorded what) { return what == Recorded::Sound ? "audio" : "OPL"; }

}  // namespace

Recording::~Recording() = default;

std::string Recording::open(const std::string& path, int64_t startUs) {
  path_ = path;
  if (what_ == Recorded::Sound) {
    wav_ = std::make_unique<WavCapture>();
    return wav_->open(path);
  }
  dro_ = std::make_unique<DroCapture>();
  return dro_->open(path, startUs);
}

void Recording::attach(platform::Machine& m) {
  if (what_ == Recorded::Sound) attachSound(m);
  if (what_ == Recorded::Opl) attachOpl(m);
  if (ends_ == RecordingEnds::FromNow)
    writeHostMessage(std::string("recording ") + nameOf(what_) + " to " + path_);
}

void Recording::attachSound(platform::Machine& m) {
  if (ends_ == RecordingEnds::WholeRun) {
    m.mixer().addSink(wav_.get());
    return;
  }
  // Everything up to now is mixed first, so the recording starts at this moment. When nobody
  // listened until now, the frames still to come out of the mixer's delay are silent: they
  // are left out, so the recording starts in the sound.
  m.mixer().advanceTo(m.clock().nowUs());
  const int unheard = m.mixer().heard() ? 0 : platform::kMixLatencyFrames;
  fades_ = std::make_unique<FadedRecording>(*wav_, unheard);
  m.mixer().addSink(fades_.get());
}

void Recording::attachOpl(platform::Machine& m) {
  if (ends_ == RecordingEnds::FromNow) {
    // The chip's registers as they stand, so the recording plays from here as the chip sounds.
    const int64_t nowUs = m.clock().nowUs();
    for (int reg = 0; reg < kOplRegisters; ++reg)
      if (const uint8_t value = m.opl2().reg(static_cast<uint8_t>(reg)))
        dro_->registerWritten(nowUs, static_cast<uint8_t>(reg), value);
  }
  m.opl2().addListener(dro_.get());
}

bool Recording::finish(platform::Machine& m) {
  const bool written = what_ == Recorded::Sound ? finishSound(m) : finishOpl(m);
  sayEnd(written);
  return written;
}

bool Recording::finishSound(platform::Machine& m) {
  if (ends_ == RecordingEnds::WholeRun) {
    // The run's owner has brought the mixer to the end of the run.
    m.mixer().removeSink(wav_.get());
  } else {
    m.mixer().advanceTo(m.clock().nowUs());
    m.mixer().removeSink(fades_.get());
    fades_->finish();
    fades_.reset();
  }
  const bool written = wav_->finish();
  wav_.reset();
  return written;
}

bool Recording::finishOpl(platform::Machine& m) {
  m.opl2().removeListener(dro_.get());
  const bool written = dro_->finish(m.clock().nowUs());
  dro_.reset();
  return written;
}

void Recording::sayEnd(bool written) const {
  if (ends_ == RecordingEnds::WholeRun) {
    if (!written) writeHostMessage("writing " + path_ + " failed");
    return;
  }
  writeHostMessage((written ? std::string(nameOf(what_)) + " recorded in " : "writing failed: ") +
                   path_);
}

}  // namespace host
