// The machine thread's start, end and join beside the window's, and the end of a run whose
// display connection was lost.
#include "host/window/window_run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

#include "host/outputs/messages.h"
#include "host/run/end_report.h"
#include "host/run/machine_setup.h"
#include "host/run/stop_signals.h"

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

// While the machine runs, a lost display stops it as a signal would and joins it, and then
// hands over to `onDisplayLost` for good.
class LostDisplayHook {
 public:
  LostDisplayHook(SdlWindow& window, std::thread& machine,
                  const std::function<void()>& onDisplayLost)
      : window_(window) {
    if (!onDisplayLost) return;
    window.whenDisplayLost([&machine, &onDisplayLost] {
      requestHostStop();
      machine.join();
      onDisplayLost();
      std::_Exit(kDisplayLostStatus);  // it does not return; if it did, nothing could go on
    });
  }
  ~LostDisplayHook() { window_.whenDisplayLost(nullptr); }
  LostDisplayHook(const LostDisplayHook&) = delete;
  LostDisplayHook& operator=(const LostDisplayHook&) = delete;

 private:
  SdlWindow& window_;
};

// The run has ended because the display went away: every output is finished, then the process
// ends at once, since nothing may be asked of the window and its connection any more.
[[noreturn]] void endOnLostDisplay(platform::RunEnded end, const RunFinisher& finish) {
  writeHostMessage(kDisplayLostLine);
  // The machine may have ended by itself just before: that ending stands.
  if (end.how == platform::Ending::HostQuit) {
    end.exitCode = kDisplayLostStatus;
    end.cause = kDisplayLostCause;
  }
  const int status = finish(end);
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

void runBesideWindow(SdlWindow& window, InputMailbox& input,
                     const std::function<void()>& onMachineThread,
                     const std::function<void()>& onDisplayLost) {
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
    const LostDisplayHook hook(window, machine, onDisplayLost);
    window.showUntilEnded();
  }
  if (machineFailure) std::rethrow_exception(machineFailure);
}

platform::RunEnded runWindowed(SdlWindow& window, InputMailbox& input, const RunFinisher& finish) {
  platform::RunEnded end{platform::Ending::Running, 0, 0, {}};
  runBesideWindow(
      window, input, [&end] { end = runToTheEnd(); },
      [&end, &finish] { endOnLostDisplay(end, finish); });
  return end;
}

}  // namespace host
