// The machine thread's start, end and join beside the window's.
#include "host/window/window_run.h"

#include <chrono>
#include <exception>
#include <thread>

#include "host/run/machine_setup.h"

namespace host {
namespace {

// Joins the machine thread however the window's side ends; when it ends by an exception, the
// machine is asked to quit first, so the join does not wait for the run's own end.
class MachineThreadGuard {
 public:
  MachineThreadGuard(std::thread& thread, InputMailbox& input) : thread_(thread), input_(input) {}
  ~MachineThreadGuard() {
    if (std::uncaught_exceptions() > exceptionsAtStart_)
      input_.post({HostInput::Kind::Quit, nullptr, false, std::chrono::steady_clock::now()});
    thread_.join();
  }
  MachineThreadGuard(const MachineThreadGuard&) = delete;
  MachineThreadGuard& operator=(const MachineThreadGuard&) = delete;

 private:
  std::thread& thread_;
  InputMailbox& input_;
  const int exceptionsAtStart_ = std::uncaught_exceptions();
};

}  // namespace

void runBesideWindow(SdlWindow& window, InputMailbox& input,
                     const std::function<void()>& onMachineThread) {
  // Written by the machine thread before it ends, read here after the join.
  std::exception_ptr machineFailure;
  std::thread machine([&] {
    try {
      onMachineThread();
    } catch (...) {
      machineFailure = std::current_exception();
    }
    window.notifyEnded();
  });
  {
    const MachineThreadGuard guard(machine, input);
    window.showUntilEnded();
  }
  if (machineFailure) std::rethrow_exception(machineFailure);
}

platform::RunEnded runWindowed(SdlWindow& window, InputMailbox& input) {
  platform::RunEnded end{platform::Ending::Running, 0, 0, {}};
  runBesideWindow(window, input, [&end] { end = runToTheEnd(); });
  return end;
}

}  // namespace host
