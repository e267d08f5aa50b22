// Starting the game in this process's place: the game command's words, the PATH search,
// the plan of how a program file is run, and the exec that ends this process.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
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

// Why a program file cannot be started, for the player: the file, what is wrong and what to do.
struct LaunchRefusal {
  std::filesystem::path program;
  std::string reason;  // "is a DOS program, and no DOS emulator is on the PATH"
  std::string fix;     // "install dosbox, or ..."
  std::string text() const { return program.string() + " " + reason + "; " + fix; }
};

// How the program file `program` (an existing file of the game directory) is started:
// a native program or "#!" script directly, a DOS program (it begins with "MZ") through the
// configured game command or else `dosbox -exit` on PATH; or why it cannot be, also for a
// file that is none of these.
std::variant<LaunchPlan, LaunchRefusal> checkLaunch(const std::filesystem::path& program,
                                                    const platform::MachineConfig& config);
// The same, raising 75 when it cannot be started.
LaunchPlan planLaunch(const std::filesystem::path& program, const platform::MachineConfig& config);
// The refusal for a game directory without the program file.
LaunchRefusal missingProgram(const std::filesystem::path& gameDir, const std::string& name);

// Replaces the process by the planned program. Returns only when that fails, with the reason.
std::string execLaunch(const LaunchPlan& plan);

// The host's program starter: plans the start when the program asks for it and keeps the
// plan until the run's outputs are written, or keeps why the start was refused.
class Launcher : public platform::ProgramStarter {
 public:
  void prepare(const std::filesystem::path& program,
               const platform::MachineConfig& config) override;
  void missing(const std::string& name, const platform::MachineConfig& config) override;
  const std::optional<LaunchPlan>& plan() const { return plan_; }
  const std::optional<LaunchRefusal>& refusal() const { return refusal_; }

 private:
  std::optional<LaunchPlan> plan_;
  std::optional<LaunchRefusal> refusal_;
};

}  // namespace host
