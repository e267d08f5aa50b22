// blimz: the front end on a simulated PC.
#include <string>
#include <vector>

#include "host/run/runner.h"

int main(int argc, char** argv) {
  return host::runBlimz(std::vector<std::string>(argv + 1, argv + argc));
}
