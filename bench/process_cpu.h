// Process CPU time, for the benchmarks' CPU seconds per wall second.
#pragma once
#include <time.h>

inline double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}
