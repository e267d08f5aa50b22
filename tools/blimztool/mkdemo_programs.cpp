// The two programs of the data set: the keyboard module image data\keyb.prg and the
// MAINGAME.EXE stand-in, copied from beside this tool.
#include <algorithm>
#include <stdexcept>

#include "blimztool/mkdemo.h"

namespace blimztool {

namespace {

// The front end's keyboard component fills the key table itself; the image only has to
// be loadable and return from both entry points, so each entry is a lone far return.
constexpr size_t kModuleImageBytes = 512;
const std::string kModuleNote = "Demo keyboard module: entries at 384 (install) and 432 (remove).";
const std::string kStandinTarget = "maingame_standin";

Bytes keyboardModule() {
  Bytes image(kModuleImageBytes, 0);
  std::copy(kModuleNote.begin(), kModuleNote.end(), image.begin());
  image[kInstallEntry] = kFarReturn;
  image[kRemoveEntry] = kFarReturn;
  return imageFileBytes(0, image);
}

// Beside this tool in the build tree; in libexec/blimz once installed.
std::filesystem::path standinProgram() {
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  const auto beside = self.parent_path() / kStandinTarget;
  const auto installed = self.parent_path() / BLIMZ_STANDIN_FROM_BINDIR / kStandinTarget;
  for (const auto& standin : {beside, installed})
    if (std::filesystem::is_regular_file(standin)) return standin;
  throw std::runtime_error("the MAINGAME.EXE stand-in is missing: expected " + beside.string() +
                           " or " + installed.lexically_normal().string() + " (build the target " +
                           kStandinTarget + ")");
}

}  // namespace

void writePrograms(const std::filesystem::path& dir) {
  writeGameFile(dir, kKeyboardModule, keyboardModule());
  const auto target = dir / kGameProgram;
  std::filesystem::copy_file(standinProgram(), target,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(
      target, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                  std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                  std::filesystem::perms::others_exec);
}

}  // namespace blimztool
