/* Loaded into a blimz run by LD_PRELOAD: writes the path of every file that fsync or
   fdatasync is called on, one a line, to the file BLIMZ_FSYNC_LOG names, then syncs as asked. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void logSync(int fd) {
  const char* log = getenv("BLIMZ_FSYNC_LOG");
  if (!log) return;
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 2);
  if (n < 0) return;
  path[n] = '\n';
  const int out = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (out < 0) return;
  if (write(out, path, (size_t)n + 1) < 0) { /* a lost line shows as a missing sync */
  }
  close(out);
}

int fsync(int fd) {
  logSync(fd);
  int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  return real ? real(fd) : 0;
}

int fdatasync(int fd) {
  logSync(fd);
  int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  return real ? real(fd) : 0;
}
