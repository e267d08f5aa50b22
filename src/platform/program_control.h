// Program control: starting another program in this one's place. The program names the
// program file; the host checks how it can be started and replaces its own process with it
// once the run's outputs are written.
#pragma once
#include <filesystem>
#include <string>

namespace platform {

struct MachineConfig;

// The host's side of a start in place: decides how the program file is started and keeps
// that for after the run. Raises 75 (through the program's trap) when it cannot be started.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  virtual void prepare(const std::filesystem::path& program, const MachineConfig& config) = 0;
  // Hears that the program file is not there (the start then fails with 53).
  virtual void missing(const std::string& /*name*/, const MachineConfig& /*config*/) {}
};

}  // namespace platform
