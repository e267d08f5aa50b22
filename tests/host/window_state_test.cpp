// window.conf: where it lives, its round trip, broken and hostile files, a folder it cannot be
// written in, the start it gives beside the options, and window runs that keep it (SDL's dummy
// video driver) while headless runs never touch it.
#include "host/run/window_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/run/host_options.h"
#include "support/run_blimz.h"
#include "support/temp_dir.h"

using namespace testing_support;
using host::WindowPlace;
using host::WindowState;

namespace {

namespace fs = std::filesystem;

// Sets (or with nullptr unsets) an environment variable while it lives.
class ScopedVariable {
 public:
  // The old value is copied into a string before the variable changes, because the pointer getenv
  // gives may stop being valid once setenv or unsetenv runs.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // An optional, not an empty string, tells "was unset" from "was set to nothing", so each of the
  // two comes back as it was.
  ~ScopedVariable() {
    if (saved_)
      ::setenv(name_, saved_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would put the saved value back a second time when it died, perhaps while the original
  // still had its own value in force.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Held as a pointer, not copied: the name must outlive the object, as the string literals passed
  // here do.
  const char* name_;
  std::optional<std::string> saved_;
};

// XDG_STATE_HOME counts just when it is an absolute path; empty or relative, it is treated as
// unset and HOME takes over. With neither usable the path is empty instead of some relative guess.
TEST(WindowStatePath, IsUnderAnAbsoluteStateHomeElseUnderHome) {
  struct Case {
    const char* stateHome;  // nullptr: unset
    const char* home;
    const char* path;
  };
  for (const Case& c : {
           Case{"/s", "/h", "/s/blimz/window.conf"},
           Case{nullptr, "/h", "/h/.local/state/blimz/window.conf"},
           Case{"", "/h", "/h/.local/state/blimz/window.conf"},
           Case{"relative/state", "/h", "/h/.local/state/blimz/window.conf"},
           Case{"/s", nullptr, "/s/blimz/window.conf"},
           Case{nullptr, nullptr, ""},
           Case{"", "", ""},
       }) {
    // Both variables are set anew for each case and restored at the end of its turn, so no case
    // sees the one before, and the process gets its own environment back.
    const ScopedVariable stateHome("XDG_STATE_HOME", c.stateHome);
    const ScopedVariable home("HOME", c.home);
    EXPECT_EQ(host::windowStatePath(), fs::path(c.path))
        << (c.stateHome ? c.stateHome : "unset") << " " << (c.home ? c.home : "unset");
  }
}

// The first turn has to make both folders; the later ones replace a file that is already there, so
// one loop covers creating and overwriting.
TEST(WindowStateFile, ReadsBackWhatWasWrittenIntoAFolderItMakesForTheUserAlone) {
  const TempDir dir;
  const fs::path file = dir.path() / "state" / "blimz" / "window.conf";
  // 1 and 16384 are the ends of the size range and 1000000 either side of 0 the ends of the place
  // range. A negative place is ordinary: a display left of or above the first one has such
  // coordinates. A state without a place must come back without one, not as 0,0.
  for (const WindowState& state : {
           WindowState{960, 720, WindowPlace{32, 24}, false},
           WindowState{700, 500, std::nullopt, true},
           WindowState{1, 1, WindowPlace{-1920, -40}, false},
           WindowState{16384, 16384, WindowPlace{1000000, -1000000}, true},
       }) {
    ASSERT_EQ(host::writeWindowState(file, state), std::nullopt);
    const host::WindowStateRead read = host::readWindowState(file);
    EXPECT_EQ(read.complaint, "");
    EXPECT_EQ(read.state, state) << host::windowStateText(state);
  }
  // Both levels are checked, since the outer folder is made by the same write as the inner one.
  // The mask 0777 leaves the permission bits alone, without the file type that st_mode also holds.
  for (const fs::path& folder : {dir.path() / "state", dir.path() / "state" / "blimz"}) {
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
  }
  // The temporary file is renamed away: only window.conf is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

// One file holds every leniency at once: CRLF ends, an empty line, leading blanks, a comment after
// a value, spaces around the x, no spaces around the equals sign, and an unknown name. As
// fullscreen is not given, it reads as off.
TEST(WindowStateFile, PassesOverCommentsBlanksCrsAndNamesOfLaterVersions) {
  const TempDir dir;
  const fs::path file = dir.write(
      "window.conf",
      "# kept\r\n\n  size = 800 x 600  # the client area\r\nmonitor = DP-1\nplace=-5,7\n");
  const host::WindowStateRead read = host::readWindowState(file);
  EXPECT_EQ(read.complaint, "");
  EXPECT_EQ(read.state, (WindowState{800, 600, WindowPlace{-5, 7}, false}));
}

// This is what a first start meets, so it has to stay silent, unlike a file that exists and is
// empty, which is told that it says no size.
TEST(WindowStateFile, AMissingFileIsNoStateAndNoComplaint) {
  const TempDir dir;
  const host::WindowStateRead read = host::readWindowState(dir.path() / "window.conf");
  EXPECT_EQ(read.state, std::nullopt);
  EXPECT_EQ(read.complaint, "");
}

TEST(WindowStateFile, ABrokenOrHostileFileIsPassedOverWithOneEscapedLine) {
  struct Case {
    std::string text;
    // Starts with a colon and the line number when one line is at fault, or with a space when the
    // file as a whole is.
    std::string complaint;  // after the file's name
  };
  const std::string passedOver = "; the window's remembered size and place are passed over";
  // The sizes go just past either end of the range (0 and 16385) and past what 32 bits hold. The
  // escape byte must come out as the four visible characters \x1b. The last text is 2 << 20 =
  // 2097152 bytes of one comment, so its length is what has to refuse it; read through, it would
  // merely say no size.
  const std::vector<Case> cases = {
      {"size = 640x400\nsize 640x400\n", ":2: expected name = value, not 'size 640x400'"},
      {"size = 0x400\n", ":1: size '0x400' is not WIDTHxHEIGHT of 1 to 16384"},
      {"size = 16385x400\n", ":1: size '16385x400' is not WIDTHxHEIGHT of 1 to 16384"},
      {"size = 640x400x2\n", ":1: size '640x400x2' is not WIDTHxHEIGHT of 1 to 16384"},
      {"size = 99999999999x1\n", ":1: size '99999999999x1' is not WIDTHxHEIGHT of 1 to 16384"},
      {"size = 640x\x1b[31m400\n", ":1: size '640x\\x1b[31m400' is not WIDTHxHEIGHT of 1 to 16384"},
      {"size = 640x400\nplace = 1000001,0\n",
       ":2: place '1000001,0' is not X,Y within 1000000 of 0"},
      {"size = 640x400\nplace = +3,4\n", ":2: place '+3,4' is not X,Y within 1000000 of 0"},
      {"size = 640x400\nfullscreen = yes\n", ":2: fullscreen 'yes' is not on or off"},
      {"place = 3,4\nfullscreen = on\n", " says no size"},
      {"", " says no size"},
      {std::string(2 << 20, '#'), " is over 1 MiB (2097152 bytes)"},
  };
  const TempDir dir;
  for (const Case& c : cases) {
    const fs::path file = dir.write("window.conf", c.text);
    const host::WindowStateRead read = host::readWindowState(file);
    // Cut to 40 characters so that a failure of the 2 MiB case does not flood the log.
    EXPECT_EQ(read.state, std::nullopt) << c.text.substr(0, 40);
    EXPECT_EQ(read.complaint, file.string() + c.complaint + passedOver);
  }
}

// Opening a FIFO to read normally blocks until someone opens it to write. Nobody does here, so a
// reader that opened it that way would hang the test instead of failing it.
TEST(WindowStateFile, AFifoIsRefusedWithoutWaitingOnIt) {
  const TempDir dir;
  const fs::path fifo = dir.path() / "window.conf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const host::WindowStateRead read = host::readWindowState(fifo);
  EXPECT_EQ(read.state, std::nullopt);
  EXPECT_EQ(read.complaint, fifo.string() +
                                " is a FIFO, not a regular file; the window's remembered size and "
                                "place are passed over");
}

TEST(WindowStateFile, AFolderItCannotBeWrittenInGivesTheReasonAndKeepsTheOldFile) {
  const WindowState kSmall{640, 480, std::nullopt, false};
  const TempDir dir;
  // A file where the state folder should be: no folder can be made under it (even as root).
  dir.write("state", "not a folder");
  // The writer returns nothing on success and the reason as text on failure, so having a value is
  // itself the sign that the write failed.
  const auto underAFile =
      host::writeWindowState(dir.path() / "state" / "blimz" / "window.conf", kSmall);
  ASSERT_TRUE(underAFile.has_value());
  EXPECT_EQ(*underAFile,
            "cannot make " + (dir.path() / "state" / "blimz").string() + ": Not a directory");

  // window.conf a folder: the replacement cannot be renamed over it, and leaves nothing behind.
  fs::create_directories(dir.path() / "taken" / "window.conf");
  const auto overAFolder = host::writeWindowState(dir.path() / "taken" / "window.conf", kSmall);
  ASSERT_TRUE(overAFolder.has_value());
  // Just the start of the message is compared; the reason that follows it is left open.
  EXPECT_NE(overAFolder->find("cannot write " + (dir.path() / "taken" / "window.conf").string()),
            std::string::npos);
  // The one entry is the folder window.conf itself. A temporary file left behind would make it
  // two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "taken"), fs::directory_iterator()),
            1);
}

TEST(WindowStateFile, AReadOnlyFolderGivesTheReasonAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes in a read-only folder";
  const TempDir dir;
  const fs::path file = dir.write("locked/window.conf", "size = 700x500\n");
  // Read and execute still let the file be found and read, but without write permission on the
  // folder no new file can be made in it, nor one renamed into it.
  fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const auto readOnly = host::writeWindowState(file, {640, 480, std::nullopt, false});
  ASSERT_TRUE(readOnly.has_value());
  EXPECT_EQ(*readOnly,
            "cannot write in " + (dir.path() / "locked").string() + ": Permission denied");
  // The old text must survive whole: a failed write may not cut it short or empty it.
  EXPECT_EQ(readFile(file), "size = 700x500\n");
}

// A remembered place is kept when at least 64 pixels of the window, or all of a smaller one, lie
// on one display in both directions. At -636,1016 a 700 wide window shows 700 - 636 = 64 columns
// and 1080 - 1016 = 64 rows of the first display; at -637 it shows 63 columns and loses its place,
// though not its size.
TEST(WindowStart, OptionsThatWereSetWinAndAPlaceOffEveryDisplayIsNotUsed) {
  // Side by side and of unequal height: the second ends at x = 1920 + 1280 = 3200 and y = 1024. So
  // x = 3300 is past both, and 2000,1050 is below the second although the first reaches down to
  // 1080.
  const std::vector<host::ScreenArea> twoDisplays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  const WindowState scale3{960, 720, std::nullopt, false};
  struct Case {
    const char* what;
    // These say which parts of fromOptions the user really chose. A set scale overrides the
    // remembered size, a set fullscreen the remembered mode; the place has no option of its own.
    bool scaleSet, fullscreenSet;
    WindowState fromOptions;
    std::optional<WindowState> remembered;
    WindowState start;
  };
  // The last case shows that the place is judged at the size the window will start with. At x =
  // 3150 a 20 pixel window ends at 3170, inside 3200, but at the options' 960 pixels just 50
  // columns would show, so the place is dropped.
  for (const Case& c : {
           Case{"nothing remembered", false, false, scale3, std::nullopt, scale3},
           Case{"all remembered",
                false,
                false,
                scale3,
                WindowState{700, 500, WindowPlace{100, 80}, true},
                {700, 500, WindowPlace{100, 80}, true}},
           Case{"the scale set",
                true,
                false,
                {640, 400, std::nullopt, false},
                WindowState{700, 500, WindowPlace{100, 80}, true},
                {640, 400, WindowPlace{100, 80}, true}},
           Case{"full screen set on",
                false,
                true,
                {960, 720, std::nullopt, true},
                WindowState{700, 500, WindowPlace{100, 80}, false},
                {700, 500, WindowPlace{100, 80}, true}},
           Case{"full screen set off",
                false,
                true,
                scale3,
                WindowState{700, 500, std::nullopt, true},
                {700, 500, std::nullopt, false}},
           Case{"on the second display",
                false,
                false,
                scale3,
                WindowState{700, 500, WindowPlace{2500, 500}, false},
                {700, 500, WindowPlace{2500, 500}, false}},
           Case{"64 pixels left on the first display",
                false,
                false,
                scale3,
                WindowState{700, 500, WindowPlace{-636, 1016}, false},
                {700, 500, WindowPlace{-636, 1016}, false}},
           Case{"less than 64 pixels left",
                false,
                false,
                scale3,
                WindowState{700, 500, WindowPlace{-637, 1016}, false},
                {700, 500, std::nullopt, false}},
           Case{"where a third display was",
                false,
                false,
                scale3,
                WindowState{700, 500, WindowPlace{3300, 0}, false},
                {700, 500, std::nullopt, false}},
           Case{"below the smaller display",
                false,
                false,
                scale3,
                WindowState{700, 500, WindowPlace{2000, 1050}, false},
                {700, 500, std::nullopt, false}},
           Case{"a small window wholly on",
                false,
                false,
                scale3,
                WindowState{20, 20, WindowPlace{1900, 1060}, false},
                {20, 20, WindowPlace{1900, 1060}, false}},
           Case{"on at its remembered size, off at the options' size",
                true,
                false,
                scale3,
                WindowState{20, 20, WindowPlace{3150, 0}, false},
                {960, 720, std::nullopt, false}},
       }) {
    const host::StartChoices choices{c.fromOptions, c.scaleSet, c.fullscreenSet};
    EXPECT_EQ(host::startingState(choices, c.remembered, twoDisplays), c.start) << c.what;
  }
  // With an empty list of displays not even 0,0 can be on one, so the place goes while the size
  // stays.
  EXPECT_EQ(host::startingState({scale3, false, false},
                                WindowState{700, 500, WindowPlace{0, 0}, false}, {}),
            (WindowState{700, 500, std::nullopt, false}))
      << "no display at all";
}

// A scale step is 320x240 with the aspect on and 320x200 with it off, and both directions must
// fit. In 1920x1040 that gives 4 with it on (960 rows; 5 would need 1200) and 5 with it off (1000
// rows). An exact fit counts: 9 x 240 = 2160.
TEST(WindowStart, AnUnsetScaleIsTheLargestWholeOneThatFitsTheDisplay) {
  struct Case {
    host::ScreenArea usable;
    bool aspect;
    int32_t scale;
  };
  for (const Case& c : {
           Case{{0, 0, 1024, 768 - 32}, true, 3},  // 960x720 under a panel
           Case{{0, 0, 1920, 1080 - 40}, true, 4},
           Case{{0, 0, 1920, 1080 - 40}, false, 5},  // 1600x1000
           Case{{0, 0, 1280, 959}, true, 3},         // one row short of 4
           Case{{0, 0, 3840, 2160}, true, 9},
           Case{{0, 0, 640, 480}, true, 2},
           Case{{0, 0, 300, 200}, true, 1},  // nothing fits: the smallest
           Case{{0, 0, 0, 0}, true, 1},      // the display's size unknown
           Case{{0, 0, 16384, 16384}, false, host::kLargestScale},
       }) {
    EXPECT_EQ(host::scaleThatFits(c.usable, c.aspect), c.scale)
        << c.usable.width << "x" << c.usable.height << (c.aspect ? " at 4:3" : " at 8:5");
  }
}

// Window runs through SDL's dummy video driver, in a game of one empty file: the error trap ends
// each at once, the window opened and closed as a player's would be.
class WindowRun : public ::testing::Test {
 protected:
  // Each test gets a fresh fixture, so its first run finds a game folder with the broken game and
  // no window.conf.
  WindowRun() { makeBrokenGame(gameDir); }
  fs::path stateFile() const { return stateDir.path() / "blimz" / "window.conf"; }
  // The state home is a parameter so that a test can point the program at a path where no folder
  // can be made; the overload below uses the fixture's own folder.
  BlimzRun run(const std::vector<std::string>& args, const fs::path& stateHome) const {
    std::vector<std::string> all = {"--exit-wait", "0"};
    all.insert(all.end(), args.begin(), args.end());
    // Given to the child alone, so the runs need neither a display nor a sound device and never
    // touch the state of the user running the tests.
    return runBlimzWindowed(gameDir.path(), all,
                            {{"SDL_VIDEODRIVER", "dummy"},
                             {"SDL_AUDIODRIVER", "dummy"},
                             {"XDG_STATE_HOME", stateHome.string()}});
  }
  BlimzRun run(const std::vector<std::string>& args = {}) const {
    return run(args, stateDir.path());
  }
  // The state the last run left; fails the test when it left none.
  WindowState left() const {
    const host::WindowStateRead read = host::readWindowState(stateFile());
    EXPECT_EQ(read.complaint, "");
    return read.state.value_or(WindowState{});
  }
  // Returns void because ASSERT_EQ needs it. A failure leaves just this helper; the calling test
  // is marked failed but goes on.
  void remember(const WindowState& state) const {
    ASSERT_EQ(host::writeWindowState(stateFile(), state), std::nullopt);
  }

  TempDir gameDir, stateDir;
};

// The first run, with nothing remembered, sets the baseline: its dump and standard error are what
// every later case must repeat. Its centred place is (1024 - 960) / 2 = 32 and (768 - 720) / 2 =
// 24.
TEST_F(WindowRun, OpensAsTheLastOneClosedUnlessTheCommandLineOrAFileSaysOtherwise) {
  const BlimzRun first = run();
  ASSERT_EQ(first.exitStatus, 0) << first.stderrText;
  // The dummy display is 1024x768; the window opened at scale 3, centred.
  EXPECT_EQ(left(), (WindowState{960, 720, WindowPlace{32, 24}, false}));

  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string gameDirConf;
    // The state written before the run, and the one expected in the file after it.
    WindowState remembered, left;
  };
  const WindowState moved{700, 500, WindowPlace{10, 20}, false};
  const WindowState movedInFullScreen{700, 500, WindowPlace{10, 20}, true};
  // An option changes its own part and keeps the rest: scale 1 gives 320x240, or 320x200 with the
  // aspect off, still at 10,20. The place at x = 5000 is off the 1024 pixel display, so the window
  // is centred instead, at (1024 - 700) / 2 = 162 and (768 - 500) / 2 = 134.
  for (const Case& c : {
           Case{"remembered", {}, "", moved, moved},
           Case{"full screen remembered, with the size before it",
                {},
                "",
                movedInFullScreen,
                movedInFullScreen},
           Case{"--scale", {"--scale", "1"}, "", moved, {320, 240, WindowPlace{10, 20}, false}},
           Case{"scale in the gameDir's blimz.conf",
                {},
                "scale = 1\naspect = off\n",
                moved,
                {320, 200, WindowPlace{10, 20}, false}},
           Case{"--fullscreen", {"--fullscreen"}, "", moved, movedInFullScreen},
           Case{"--fullscreen=off", {"--fullscreen=off"}, "", movedInFullScreen, moved},
           Case{"a place off the display",
                {},
                "",
                {700, 500, WindowPlace{5000, 20}, false},
                {700, 500, WindowPlace{162, 134}, false}},
       }) {
    // Written in every turn, even when empty, or the scale and aspect of one case would carry over
    // into those after it.
    gameDir.write("blimz.conf", c.gameDirConf);
    // Replaces what the previous case's run left, so the cases do not depend on their order.
    remember(c.remembered);
    const BlimzRun r = run(c.args);
    EXPECT_EQ(r.exitStatus, 0) << c.what << "\n" << r.stderrText;
    EXPECT_EQ(r.dump, first.dump) << c.what << ": the simulated PC saw the window";
    EXPECT_EQ(r.stderrText, first.stderrText) << c.what;
    EXPECT_EQ(left(), c.left) << c.what;
  }
}

// The three texts fail in different ways: a size with control bytes in it, a line that is no name
// and value, and a valid place without a size.
TEST_F(WindowRun, ABrokenFileIsOneLineAndTheWindowOpensAsTheOptionsSay) {
  const BlimzRun plain = run();
  for (const char* text : {"size = 640x\x1b]0;owned\x07\n", "\x01\x02\x03\n", "place = 1,2\n"}) {
    stateDir.write("blimz/window.conf", text);
    const BlimzRun r = run();
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.dump, plain.dump);
    // The complaint has to be the first line, ahead of anything the run itself says; what follows
    // it is compared with the plain run further down.
    const size_t end = r.stderrText.find('\n');
    ASSERT_NE(end, std::string::npos);
    const std::string complaint = r.stderrText.substr(0, end);
    // rfind with position 0 looks at the start alone, so 0 means that the line begins with this
    // text.
    EXPECT_EQ(complaint.rfind("blimz: " + stateFile().string(), 0), 0u) << complaint;
    EXPECT_NE(complaint.find("passed over"), std::string::npos) << complaint;
    // No raw control byte from the file may reach the terminal, where it could act as a command;
    // the complaint has to show it escaped.
    EXPECT_EQ(complaint.find_first_of("\x01\x02\x03\x07\x1b"), std::string::npos) << complaint;
    EXPECT_EQ(r.stderrText.substr(end + 1), plain.stderrText);
    EXPECT_EQ(left(), (WindowState{960, 720, WindowPlace{32, 24}, false})) << "rewritten whole";
  }
}

// A state home that is a regular file makes the folder fail for root as well, so this needs no
// skip.
TEST_F(WindowRun, AStateFolderThatCannotBeWrittenChangesNothingButOneLine) {
  const BlimzRun plain = run();
  const fs::path notAFolder = stateDir.write("file", "a file, not a folder");
  const BlimzRun r = run({}, notAFolder);
  EXPECT_EQ(r.exitStatus, plain.exitStatus);
  EXPECT_EQ(r.stdoutText, plain.stdoutText);
  EXPECT_EQ(r.dump, plain.dump);
  const std::string line = "blimz: the window's size and place are not remembered: cannot make " +
                           (notAFolder / "blimz").string() + ": Not a directory\n";
  // The line is searched for rather than expected first, then cut out with its newline. That the
  // rest equals the plain run's text proves that it came once and that nothing else was added.
  std::string others = r.stderrText;
  const size_t at = others.find(line);
  ASSERT_NE(at, std::string::npos) << r.stderrText;
  EXPECT_EQ(others.erase(at, line.size()), plain.stderrText);
}

// The run without a file is the baseline for the one with it, and both have the same state home.
TEST(HeadlessRun, NeverReadsOrWritesTheWindowsState) {
  const TempDir game, state;
  makeBrokenGame(game);
  const std::map<std::string, std::string> env = {{"XDG_STATE_HOME", state.path().string()}};
  const BlimzRun without = runBlimz(game.path(), {}, "", env);
  EXPECT_FALSE(fs::exists(state.path() / "blimz")) << "made a state folder";
  // A window run would complain about this text. Unchanged standard error therefore shows that the
  // file was not read, and unchanged bytes at the end that it was not rewritten.
  const std::string broken = "fullscreen = \x1b[2J\n";
  const fs::path file = state.write("blimz/window.conf", broken);
  const BlimzRun with = runBlimz(game.path(), {}, "", env);
  EXPECT_EQ(with.exitStatus, without.exitStatus);
  EXPECT_EQ(with.dump, without.dump);
  EXPECT_EQ(with.stderrText, without.stderrText);
  EXPECT_EQ(readFile(file), broken);
}

}  // namespace
