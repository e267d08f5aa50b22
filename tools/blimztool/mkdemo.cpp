// The mkdemo verb: writes the demo data set of our own making into a directory.
#include "blimztool/mkdemo.h"

#include <fcntl.h>
#include <stdlib.h>

#include <cstdio>
#include <stdexcept>

#include "blimztool/verbs.h"

namespace blimztool {

namespace {

// Tells later runs (and people) that the directory is ours to rewrite.
const std::string kDemoMarker = "demo-set.txt";
const std::string kDemoMarkerText =
    "This directory is the demo data set written by `blimztool mkdemo`.\r\n"
    "Every file in it is original; run `blimztool mkdemo` again to rewrite it.\r\n";

bool isEmptyOrOurs(const std::filesystem::path& dir) {
  if (!std::filesystem::exists(std::filesystem::symlink_status(dir))) return true;
  if (std::filesystem::is_symlink(dir) || !std::filesystem::is_directory(dir)) return false;
  return std::filesystem::is_empty(dir) ||
         std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / kDemoMarker));
}

// A fresh folder beside the target, where the set is built before it takes the target's place.
std::filesystem::path makeBuildFolder(const std::filesystem::path& dir) {
  const std::filesystem::path absolute = std::filesystem::absolute(dir).lexically_normal();
  const std::filesystem::path parent =
      absolute.filename().empty() ? absolute.parent_path().parent_path() : absolute.parent_path();
  std::filesystem::create_directories(parent);
  std::string name =
      (parent / ("." + std::filesystem::path(absolute).filename().string() + ".mkdemo-XXXXXX"))
          .string();
  if (!::mkdtemp(name.data()))
    throw std::runtime_error("cannot make a folder beside " + dir.string());
  return name;
}

// The player's settings of the set being replaced, kept as they are; only a plain file is
// taken, so a symbolic link leads nowhere.
void keepUserConfig(const std::filesystem::path& oldSet, const std::filesystem::path& newSet) {
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(oldSet))) return;
  const auto old = findGameFile(oldSet, kUserConfig);
  if (!old || !std::filesystem::is_regular_file(std::filesystem::symlink_status(*old))) return;
  const auto bytes = readHostFile(*old);
  if (bytes) writeGameFile(newSet, kUserConfig, *bytes);
}

void writeSet(const std::filesystem::path& dir, const std::filesystem::path& oldSet) {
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
  keepUserConfig(oldSet, dir);
  // Last: a set is marked complete only once everything else is written.
  writeGameFile(dir, kDemoMarker, Bytes(kDemoMarkerText.begin(), kDemoMarkerText.end()));
}

// The built set takes the target's place in one step; the old set, if any, is then removed.
void putInPlace(const std::filesystem::path& built, const std::filesystem::path& dir) {
  if (!std::filesystem::exists(std::filesystem::symlink_status(dir))) {
    std::filesystem::rename(built, dir);
    return;
  }
  if (::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, dir.c_str(), RENAME_EXCHANGE) != 0)
    throw std::runtime_error("cannot put the new set in place of " + dir.string());
  std::filesystem::remove_all(built);  // now the old set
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
  // Built whole beside the target, in a folder of its own: no file of an earlier set (frames
  // of a longer intro, the intro marker) and no symbolic link is ever written through, and a
  // failure leaves the earlier set as it was.
  std::filesystem::path built;
  try {
    built = makeBuildFolder(dir);
    writeSet(built, dir);
    putInPlace(built, dir);
  } catch (const std::exception& failure) {
    std::error_code ec;
    if (!built.empty()) std::filesystem::remove_all(built, ec);
    std::fprintf(stderr, "blimztool mkdemo: %s; nothing changed\n", failure.what());
    return 1;
  }
  std::printf("demo data set written to %s\n", dir.c_str());
  return 0;
}

}  // namespace blimztool
