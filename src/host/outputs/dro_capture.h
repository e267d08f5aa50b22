// --capture-opl: the OPL2's register stream as a DOSBox Raw OPL 2.0 file, timed in whole
// milliseconds of machine time.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/opl2_chip.h"

namespace host {

class DroCapture : public platform::OplWriteListener {
 public:
  ~DroCapture() override;
  // Returns an empty text on success, else the reason. The stream's time counts from `startUs`
  // of machine time (a recording started mid-run).
  std::string open(const std::string& path, int64_t startUs = 0);
  void registerWritten(int64_t nowUs, uint8_t reg, uint8_t value) override;
  // Pads the stream with a delay to `endUs`, fills in the header and closes the file; false
  // when a write failed.
  bool finish(int64_t endUs);

 private:
  void put(uint8_t code, uint8_t value);
  void delayTo(int64_t nowUs);

  std::FILE* file_ = nullptr;
  uint32_t pairs_ = 0;
  int64_t startUs_ = 0;
  int64_t atMs_ = 0;  // since startUs_
  bool failed_ = false;
};

}  // namespace host
