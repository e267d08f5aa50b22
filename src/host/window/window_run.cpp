// The machine's thread beside the window's.
#include "host/window/window_run.h"

#include <exception>
#include <thread>

#include "host/run/machine_setup.h"

namespace host {

platform::RunEnded runWindowed(SdlWindow& window) {
  platform::RunEnded end{platform::Ending::Running, 0, 0, {}};
  std::exception_ptr failure;
  std::thread machineThread([&] {
    try {
      end = runToTheEnd();
    } catch (...) {
      failure = std::current_exception();
    }
    window.notifyEnded();
  });
  window.showUntilEnded();
  machineThread.join();
  if (failure) std::rethrow_exception(failure);
  return end;
}

}  // namespace host
