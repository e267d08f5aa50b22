// Starting the game in this process's place: the game command's words, the PATH search,
// the plan of how a program file is run, and the exec that ends this process.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/run/command_words.h"
#include "platform/program_control.h"

namespace host {

// How the started program is run: argument words (the first names the program as it was
// given), its working directory, its environment, and the absolute path of the program file
// that was checked, which is what is started.
struct LaunchPlan {
  std::vector<std::string> arguments;
  std::filesystem::path directory;
  std::vector<std::string> environment;  // NAME=value
  std::filesystem::path program;         // empty: the first argument, an absolute path
};

// The host file that a command word names, made absolute: itself when it holds a '/', else
// the first executable of that name on PATH (relative entries from the current directory).
std::optional<std::filesystem::path> findCommand(const std::string& word);

// How the program file `program` (an existing file of the game directory) is started:
// a native program or "#!" script directly, a DOS program (it begins with "MZ") through the
// configured game command or else `dosbox -exit` on PATH. Raises 75 when it cannot be
// started, also for a file that is none of these.
LaunchPlan planLaunch(const std::filesystem::path& program, const platform::MachineConfig& config);

// Replaces the process by the planned program. Returns only when that fails, with the reason.
std::string execLaunch(const LaunchPlan& plan);

// The host's program starter: plans the start when the program asks for it and keeps the
// plan until the run's outputs are written.
class Launcher : public platform::ProgramStarter {
 public:
  void prepare(const std::filesystem::path& program,
               const platform::MachineConfig& config) override {
    plan_ = planLaunch(program, config);
  }
  const std::optional<LaunchPlan>& plan() const { return plan_; }

 private:
  std::optional<LaunchPlan> plan_;
};

}  // namespace host
