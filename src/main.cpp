// blimz: the front end on a simulated PC, in a window or headless.
#include <string>
#include <vector>

#include "host/run/runner.h"
#include "host/window/presentation.h"

int main(int argc, char** argv) {
  return host::runBlimz(std::vector<std::string>(argv + 1, argv + argc), host::openPresentation);
}
