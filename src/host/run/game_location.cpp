// Finding the game: the test for a folder that holds no game, the installed demo set and the
// player's writable copy of it.
#include "host/run/game_location.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "host/outputs/messages.h"
#include "host/run/config_files.h"
#include "host/run/host_options.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Written last by the demo set's generator: a set that holds it is complete.
const char* const kDemoMarker = "demo-set.txt";

// Settles which directory is played and, when it has to be the demo set, makes a writable copy of
// it. locateGame drives the rest: plainlyNotAGame looks for the essential files through a
// case-blind path walk, installedDemoSet finds the source, and prepareUserDemoSet copies it to
// userDemoSetPath. A marker file decides whether a demo set, installed or copied, is complete.
// Problems come back as text, and an empty optional means success.
std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The entry of `dir` named `name` in any letter case, as DOS finds it.
std::optional<fs::path> entryIgnoringCase(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  // The exact spelling is tried first, which spares the directory scan and wins when names
  // differing only in case stand side by side.
  if (fs::exists(dir / name, ec)) return dir / name;
  const std::string wanted = lowerCase(name);
  // The error-code forms do not throw: a directory that cannot be read ends the loop, and the name
  // counts as not found.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (lowerCase(it->path().filename().string()) == wanted) return it->path();
  return std::nullopt;
}

// Whether the DOS name ("data\errs.txt") names something in `dir`, in any letter case.
bool holds(const fs::path& dir, const std::string& dosName) {
  fs::path at = dir;
  size_t start = 0;
  for (;;) {
    const size_t end = dosName.find('\\', start);
    // For "data\errs.txt" the first pass takes 4 characters, "data", and the next starts at 5.
    // There end is npos, and substr cuts the oversized length to the rest, "errs.txt".
    const auto entry = entryIgnoringCase(at, dosName.substr(start, end - start));
    if (!entry) return false;
    if (end == std::string::npos) return true;
    // Goes on from the entry as spelled on disk, so DATA/Errs.txt is found too.
    at = *entry;
    start = end + 1;
  }
}

bool isCompleteDemoSet(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / kDemoMarker, ec);
}

// The copied files stay the player's to write, whatever the installed tree allowed.
void makeWritable(const fs::path& dir) {
  std::error_code ec;
  // Adds the owner's write bit and leaves the others alone; the folder itself comes first, since
  // the iterator visits only what is inside it.
  fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add, ec);
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
}

// The user's configuration file as the player knows it.
std::string userConfigShown() {
  const fs::path path = userConfigPath();
  return path.empty() ? "~/.config/blimz/blimz.conf" : path.string();
}

}  // namespace

const std::vector<std::string>& essentialGameFiles() {
  // The order matters, because plainlyNotAGame reports the front entry. Folders are parted by
  // backslashes, the only separator holds() splits at.
  static const std::vector<std::string> kFiles{"sound\\instrmnt.dat", "user.cfg",
                                               "data\\keyb.prg",      "data\\errs.txt",
                                               "data\\scroll.txt",    "graphics\\blimztit.bin",
                                               "MAINGAME.EXE"};
  return kFiles;
}

std::optional<std::string> plainlyNotAGame(const fs::path& dir) {
  for (const std::string& file : essentialGameFiles())
    if (holds(dir, file)) return std::nullopt;
  return essentialGameFiles().front();
}

std::string notAGameMessage(const fs::path& dir, const std::string& firstMissing) {
  return dir.string() + " holds no game: " + firstMissing +
         ", the first file the game reads, is missing, and so is every other file the game "
         "cannot do without. Name your game's folder with --game-dir DIR or with "
         "\"game-dir = DIR\" in " +
         userConfigShown() + ".";
}

std::optional<fs::path> installedDemoSet(const fs::path& program) {
  const fs::path bin = program.parent_path();
  // The test runs on the unshortened path; only the result is tidied, so
  // /opt/bin/../share/blimz/demo is returned as /opt/share/blimz/demo.
  for (const fs::path& candidate :
       {bin / ".." / "share" / "blimz" / "demo", bin / "share" / "blimz" / "demo"})
    if (isCompleteDemoSet(candidate)) return candidate.lexically_normal();
  return std::nullopt;
}

fs::path userDemoSetPath() {
  // A variable set to an empty text counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return fs::path(xdg) / "blimz" / "demo";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "blimz" / "demo";
  return {};
}

std::optional<std::string> prepareUserDemoSet(const fs::path& installed, const fs::path& copy) {
  std::error_code ec;
  if (isCompleteDemoSet(copy)) return std::nullopt;
  // symlink_status does not follow a link, so even a dangling link at this path counts as
  // something there and is left for the player to remove.
  if (fs::exists(fs::symlink_status(copy, ec)))
    return copy.string() +
           " is there but holds no complete demo set; remove it, and blimz "
           "copies the demo set there again";
  fs::create_directories(copy.parent_path(), ec);
  if (ec) return "cannot make " + copy.parent_path().string() + ": " + ec.message();
  // Copied whole into a folder beside it, then put in place in one step: an interrupted copy
  // never passes for a complete one.
  std::string building =
      (copy.parent_path() / ("." + copy.filename().string() + ".XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so building holds the real folder name from here on.
  // Being in the copy's own parent folder lets the rename below work as a single step.
  if (!::mkdtemp(building.data())) return "cannot make a folder in " + copy.parent_path().string();
  // Each later step runs only while ec is clear, so the rename never publishes a copy that failed.
  fs::copy(installed, building, fs::copy_options::recursive, ec);
  if (!ec) makeWritable(building);
  if (!ec) fs::rename(building, copy, ec);
  if (ec) {
    // A separate code for the cleanup keeps ec, whose message is reported next.
    std::error_code ignored;
    fs::remove_all(building, ignored);
    return "cannot copy the demo set from " + installed.string() + " to " + copy.string() + ": " +
           ec.message();
  }
  return std::nullopt;
}

std::optional<std::string> locateGame(HostOptions& options, bool configured) {
  // A reference into options: assigning dir below changes the game directory the caller sees.
  fs::path& dir = options.machine.gameDir;
  std::error_code ec;
  // A configured directory never falls through to the demo set; a wrong one is reported instead.
  if (configured || !plainlyNotAGame(dir)) {
    // Checked before the files, so a missing directory is not described as one that holds no game.
    if (!fs::is_directory(dir, ec))
      return "no game directory " + dir.string() +
             " (name your game's folder with --game-dir DIR or \"game-dir = DIR\" in " +
             userConfigShown() + ")";
    if (const auto missing = plainlyNotAGame(dir)) return notAGameMessage(dir, *missing);
    return std::nullopt;
  }
  // On Linux this link names the running program's own file, however it was started.
  const auto installed = installedDemoSet(fs::read_symlink("/proc/self/exe", ec));
  // The path is made absolute so that the message names the current folder in full and not as a
  // relative path.
  if (!installed)
    return notAGameMessage(fs::absolute(dir, ec), *plainlyNotAGame(dir)) +
           " (No demo set is installed with this blimz either.)";
  const fs::path copy = userDemoSetPath();
  if (copy.empty())
    return "neither XDG_DATA_HOME nor HOME is set, so there is no place for the demo set's "
           "user.cfg; name a game with --game-dir DIR";
  if (auto why = prepareUserDemoSet(*installed, copy)) return why;
  // Options change only once the copy is ready; the failures above leave them as they were.
  dir = copy;
  options.demoData = true;
  writeHostMessage("the current folder holds no game: playing the demo data set in " +
                   copy.string() + "; to play your own game, set \"game-dir = DIR\" in " +
                   userConfigShown() + " or use --game-dir DIR");
  return std::nullopt;
}

}  // namespace host
