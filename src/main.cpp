// blimz: the front end on a simulated PC, in a window or headless.
#include <csignal>
#include <string>
#include <vector>

#include "host/run/runner.h"
#include "host/window/message_box.h"
#include "host/window/presentation.h"

int main(int argc, char** argv) {
  // A closed pipe on standard output is a failed write (status 74), not the end of the
  // process before its outputs are finished; the game started in its place gets it back.
  std::signal(SIGPIPE, SIG_IGN);
  return host::runBlimz(std::vector<std::string>(argv + 1, argv + argc), host::openPresentation,
                        host::showErrorBox);
}
