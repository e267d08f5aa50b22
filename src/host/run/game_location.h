// Where the game lives: the directory given or configured, else the current folder when it
// holds a game, else the demo set installed with the program, copied where it can be written.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct HostOptions;

// The game directory to play, set in `options` (gameDir, and demoData when it is the demo
// set): the one given or configured (`configured`) when it holds a game; else the current
// folder, unless it holds no game, when the player's copy of the installed demo set is
// played (said on standard error). The reason when there is nothing to play.
std::optional<std::string> locateGame(HostOptions& options, bool configured);

// The game's files that a game directory cannot be without, in the order the program first
// reads them. A directory that holds none of them is plainly not a game; one that holds any
// of them is taken for a game, broken or not, so its faults show as the program shows them.
const std::vector<std::string>& essentialGameFiles();

// The first essential file (as the program names it) when the directory holds none of them;
// nothing when it holds at least one.
std::optional<std::string> plainlyNotAGame(const std::filesystem::path& dir);

// The message for a directory that is plainly not a game: the directory, the first missing
// file and how to name one's own game.
std::string notAGameMessage(const std::filesystem::path& dir, const std::string& firstMissing);

// The demo set installed with the program, found from the program's own file (so that a
// moved installation finds its own): ../share/blimz/demo beside bin/, or share/blimz/demo
// beside the program in its build folder. Nothing when neither holds a complete set.
std::optional<std::filesystem::path> installedDemoSet(const std::filesystem::path& program);

// $XDG_DATA_HOME/blimz/demo, else ~/.local/share/blimz/demo; empty when neither variable is set.
std::filesystem::path userDemoSetPath();

// The player's copy of the demo set, made from `installed` on first use so that its user.cfg
// can be written; a complete copy is used as it stands. The reason when it cannot be made.
std::optional<std::string> prepareUserDemoSet(const std::filesystem::path& installed,
                                              const std::filesystem::path& copy);

}  // namespace host
