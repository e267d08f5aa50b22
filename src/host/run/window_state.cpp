// window.conf: "name = value" lines as the configuration files have them, read through the same
// bounded reader, and replaced whole through a temporary file so that a run killed half-way
// never leaves half a file.
#include "host/run/window_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "common/shown_text.h"
#include "host/run/host_input_file.h"
#include "host/run/host_options.h"
#include "platform/video.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "blimz";
constexpr const char* kFileName = "window.conf";
constexpr const char* kHeader =
    "# The blimz window's size, place and full screen when it last closed; rewritten then.\n";
// The largest window side SDL makes, and a corner farther out than any desktop reaches.
constexpr int32_t kLargestSide = 16384;
constexpr int32_t kFarthestPlace = 1000000;
// How much of a window must lie on one display for its place to be used: enough to grab it.
constexpr int32_t kVisibleSide = 64;
// The folders made for the file are the user's own (the base directory rules ask for 0700).
constexpr mode_t kFolderMode = 0700;

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A whole number of [low, high], nothing else in the text.
std::optional<int32_t> wholeNumber(const std::string& text, int32_t low, int32_t high) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || at != end || value < low || value > high) return std::nullopt;
  return value;
}

// "A<separator>B", each a whole number of [low, high].
std::optional<std::pair<int32_t, int32_t>> numberPair(const std::string& text, char separator,
                                                      int32_t low, int32_t high) {
  const size_t at = text.find(separator);
  if (at == std::string::npos) return std::nullopt;
  const auto a = wholeNumber(trim(text.substr(0, at)), low, high);
  const auto b = wholeNumber(trim(text.substr(at + 1)), low, high);
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

// Reads the lines into `state`; the reason when one is unusable. Names it does not know are
// passed over, so that a later version's file still gives its size and place.
class StateLines {
 public:
  std::optional<std::string> take(const std::string& raw) {
    const std::string line = trim(raw.substr(0, raw.find('#')));
    if (line.empty()) return std::nullopt;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return "expected name = value, not '" + shownText(line) + "'";
    const std::string name = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
    if (name == "size") return takeSize(value);
    if (name == "place") return takePlace(value);
    if (name == "fullscreen") return takeFullScreen(value);
    return std::nullopt;
  }
  bool hasSize() const { return hasSize_; }
  const WindowState& state() const { return state_; }

 private:
  std::optional<std::string> takeSize(const std::string& value) {
    const auto size = numberPair(value, 'x', 1, kLargestSide);
    if (!size)
      return "size '" + shownText(value) + "' is not WIDTHxHEIGHT of 1 to " +
             std::to_string(kLargestSide);
    state_.width = size->first, state_.height = size->second;
    hasSize_ = true;
    return std::nullopt;
  }
  std::optional<std::string> takePlace(const std::string& value) {
    const auto place = numberPair(value, ',', -kFarthestPlace, kFarthestPlace);
    if (!place)
      return "place '" + shownText(value) + "' is not X,Y within " +
             std::to_string(kFarthestPlace) + " of 0";
    state_.place = WindowPlace{place->first, place->second};
    return std::nullopt;
  }
  std::optional<std::string> takeFullScreen(const std::string& value) {
    if (value != "on" && value != "off")
      return "fullscreen '" + shownText(value) + "' is not on or off";
    state_.fullscreen = value == "on";
    return std::nullopt;
  }

  WindowState state_;
  bool hasSize_ = false;
};

// "WHERE REASON" or "WHERE: REASON", then what becomes of the file.
std::string ignoredBecause(const std::string& where, const std::string& why) {
  return where + why + "; the window's remembered size and place are passed over";
}

// The folder and those above it that are missing, made for the user alone.
std::optional<std::string> makeFolder(const fs::path& folder) {
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), kFolderMode) != 0 && errno != EEXIST)
      return "cannot make " + shownText(made.string()) + ": " + std::strerror(errno);
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return shownText(folder.string()) + " is not a folder";
  return std::nullopt;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The area two rectangles share; none when they do not meet.
ScreenArea overlapOf(const ScreenArea& a, const ScreenArea& b) {
  const int64_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int64_t right = std::min(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
  const int64_t bottom = std::min(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
  if (right <= left || bottom <= top) return {};
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
          static_cast<int32_t>(bottom - top)};
}

// Enough of the window on one display to be seen and grabbed (all of it when it is small).
bool onADisplay(const ScreenArea& window, std::span<const ScreenArea> displays) {
  const int32_t wantWidth = std::min(window.width, kVisibleSide);
  const int32_t wantHeight = std::min(window.height, kVisibleSide);
  return std::any_of(displays.begin(), displays.end(), [&](const ScreenArea& display) {
    const ScreenArea shared = overlapOf(window, display);
    return shared.width >= wantWidth && shared.height >= wantHeight && shared.width > 0;
  });
}

}  // namespace

fs::path windowStatePath() {
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / kFolderName / kFileName;
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "state" / kFolderName / kFileName;
  return {};
}

std::string windowStateText(const WindowState& state) {
  std::string text = kHeader;
  text += "size = " + std::to_string(state.width) + "x" + std::to_string(state.height) + "\n";
  if (state.place)
    text +=
        "place = " + std::to_string(state.place->x) + "," + std::to_string(state.place->y) + "\n";
  text += std::string("fullscreen = ") + (state.fullscreen ? "on" : "off") + "\n";
  return text;
}

WindowStateRead readWindowState(const fs::path& path) {
  // No folder is nothing remembered yet; one that cannot be made is said when it is written.
  std::error_code ec;
  if (!fs::is_directory(path.parent_path(), ec)) return {};
  StateLines lines;
  int lineNumber = 0;
  const auto problem = readHostInputFile(path, [&](const std::string& line) {
    ++lineNumber;
    return lines.take(line);
  });
  using Kind = InputFileProblem::Kind;
  if (problem && problem->kind == Kind::Missing) return {};
  const std::string file = shownText(path.string());
  if (problem && problem->kind == Kind::BadLine)
    return {std::nullopt,
            ignoredBecause(file + ":" + std::to_string(lineNumber) + ": ", problem->reason)};
  if (problem) return {std::nullopt, ignoredBecause(file + " ", problem->reason)};
  if (!lines.hasSize()) return {std::nullopt, ignoredBecause(file + " ", "says no size")};
  return {lines.state(), ""};
}

std::optional<std::string> writeWindowState(const fs::path& path, const WindowState& state) {
  if (auto why = makeFolder(path.parent_path())) return why;
  std::string temporary = path.string() + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0)
    return "cannot write in " + shownText(path.parent_path().string()) + ": " +
           std::strerror(errno);
  int error = 0;
  if (!writeAll(fd, windowStateText(state))) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error == 0) return std::nullopt;
  ::unlink(temporary.c_str());
  return "cannot write " + shownText(path.string()) + ": " + std::strerror(error);
}

WindowState startingState(const StartChoices& choices, const std::optional<WindowState>& remembered,
                          std::span<const ScreenArea> displays) {
  WindowState start = choices.fromOptions;
  if (!remembered) return start;
  if (!choices.scaleSet) start.width = remembered->width, start.height = remembered->height;
  if (!choices.fullscreenSet) start.fullscreen = remembered->fullscreen;
  if (remembered->place &&
      onADisplay({remembered->place->x, remembered->place->y, start.width, start.height}, displays))
    start.place = remembered->place;
  return start;
}

int32_t windowWidthAt(int32_t scale) { return platform::kScreenWidth * scale; }

int32_t windowHeightAt(int32_t scale, bool aspect) {
  return (aspect ? platform::kScreenWidth * 3 / 4 : platform::kScreenHeight) * scale;
}

int32_t scaleThatFits(const ScreenArea& usable, bool aspect) {
  const int32_t fitting =
      std::min(usable.width / windowWidthAt(1), usable.height / windowHeightAt(1, aspect));
  return std::clamp<int32_t>(fitting, 1, kLargestScale);
}

}  // namespace host
