/*
 * Empty definitions: the writers ignore their path, and runCheck returns 0 whatever its arguments.
 */
#include "blimztool/mkdemo.h"
#include "blimztool/verbs.h"
namespace blimztool {
void writeOptionsScreen(const std::filesystem::path&) {}
void writeRecordingScreen(const std::filesystem::path&) {}
void writeIntroFrames(const std::filesystem::path&) {}
int runCheck(const Arguments&) { return 0; }
}
