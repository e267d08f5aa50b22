// The mkdemo verb: writes the demo data set of our own making into a directory.
#include <cstdio>
#include <stdexcept>

#include "blimztool/mkdemo.h"
#include "blimztool/verbs.h"

namespace blimztool {

namespace {

// Tells later runs (and people) that the directory is ours to rewrite.
const std::string kDemoMarker = "demo-set.txt";
const std::string kDemoMarkerText =
    "This directory is the demo data set written by `blimztool mkdemo`.\r\n"
    "Every file in it is original; run `blimztool mkdemo` again to rewrite it.\r\n";

bool isEmptyOrOurs(const std::filesystem::path& dir) {
  if (!std::filesystem::exists(dir)) return true;
  if (!std::filesystem::is_directory(dir)) return false;
  return std::filesystem::is_empty(dir) || std::filesystem::exists(dir / kDemoMarker);
}

// Frames left by an earlier, longer animation would be counted and shown by the intro.
void removeOldFrames(const std::filesystem::path& dir) {
  if (const auto folder = findGameFile(dir, "intro")) std::filesystem::remove_all(*folder);
}

}  // namespace

Bytes pictureFile(const Canvas& picture) {
  return imageFileBytes(kVideoSegment, Bytes(picture.pixels().begin(), picture.pixels().end()));
}

int runMkdemo(const Arguments& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: blimztool mkdemo DIR\n");
    return 2;
  }
  const std::filesystem::path dir = args[0];
  if (!isEmptyOrOurs(dir)) {
    std::fprintf(stderr,
                 "blimztool mkdemo: %s is not empty and holds no demo set; nothing written "
                 "(choose a new directory)\n",
                 dir.c_str());
    return 1;
  }
  std::filesystem::create_directories(dir);
  removeOldFrames(dir);
  std::filesystem::remove(dir / kIntroMarker);  // the intro is to play on the first start
  writeGameFile(dir, kDemoMarker, Bytes(kDemoMarkerText.begin(), kDemoMarkerText.end()));
  writeFontSheet(dir);
  writeTitleScreen(dir);
  writeOptionsScreen(dir);
  writeRecordingScreen(dir);
  writeIntroFrames(dir);
  writeInstruments(dir);
  writeSongs(dir);
  writeSamples(dir);
  writeTexts(dir);
  writePrograms(dir);
  std::printf("demo data set written to %s\n", dir.c_str());
  return 0;
}

}  // namespace blimztool
