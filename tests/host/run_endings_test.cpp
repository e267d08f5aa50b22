// How a run ends for the person and the caller: the final text screen on standard output and
// a line on standard error after a failure, signals ending a run with every output finished,
// outputs that cannot be written, unusable host input, and one blimz per game directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "host/run/end_report.h"
#include "host/run/machine_link.h"
#include "platform/platform.h"
#include "screens/front_end_game.h"
#include "support/machine_fixture.h"
#include "support/run_blimz.h"
#include "support/small_disk.h"
#include "support/spawn.h"
#include "support/user_config_files.h"

using namespace testing_support;

namespace {

// A run of blimz with the arguments and variables, standard output and error to files in
// `work`.
Spawn blimzIn(const TempDir& work, std::vector<std::string> args,
              std::map<std::string, std::string> env = {}) {
  args.insert(args.begin(), BLIMZ_BINARY);
  Spawn spawn(args);
  spawn.env = std::move(env);
  spawn.stdoutFile = work.path() / "stdout.txt";
  spawn.stderrFile = work.path() / "stderr.txt";
  return spawn;
}

// Reads four bytes, lowest first, by starting at the highest: 24 08 00 00 gives 0x0824, or 2084.
// The cast to an unsigned byte keeps values from 0x80 on from spreading their sign bit, and at()
// throws if the file is too short.
uint32_t le32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = v << 8 | static_cast<uint8_t>(bytes.at(at + static_cast<size_t>(i)));
  return v;
}

TEST(TextScreenLines, DropTrailingBlanksAndBlankRowsAndAreUtf8) {
  platform::Vga vga;
  vga.setMode(platform::ScreenMode::Text80x25);
  const std::string row1 = "Some Stupid Error : # 53 ";
  for (size_t i = 0; i < row1.size(); ++i)
    vga.cell(0, static_cast<int>(i)).character = static_cast<uint8_t>(row1[i]);
  vga.cell(2, 0).character = 0xDB;  // a full block
  vga.cell(2, 1).character = 'x';
  vga.cell(2, 79).character = 0;  // a NUL shows as a blank
  // Row 1 is blank but stays, because row 2 below it has text; the rows after 2 are dropped. Row 2
  // ends after the x although its last column was written, and block 0xDB becomes the three UTF-8
  // bytes of U+2588.
  EXPECT_EQ(host::textScreenLines(vga), "Some Stupid Error : # 53\n\n\xE2\x96\x88x\n");
}

TEST(EndingsShown, AGameOfNoFilesShowsTheTrapScreenAndNamesTheFileAndTheCheck) {
  TempDir game;
  testing_support::makeBrokenGame(game);
  const BlimzRun run = runBlimz(game.path(), {});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.dump["ending"]["how"], "trap");
  const int16_t code = run.dump["ending"]["errorCode"].get<int16_t>();
  const std::string codeText = std::to_string(code);
  EXPECT_EQ(run.stdoutText.rfind("Some Stupid Error : # " + codeText + "\n", 0), 0u)
      << run.stdoutText;
  EXPECT_EQ(run.stdoutText.back(), '\n');
  EXPECT_EQ(run.stdoutText.find(" \n"), std::string::npos);
  EXPECT_EQ(run.stdoutText.find("\n\n\n"), std::string::npos);
  const std::string line =
      "blimz: error " + codeText + " (" + errorMessage(code) + ") with the file ";
  EXPECT_NE(run.stderrText.find(line), std::string::npos) << run.stderrText;
  EXPECT_NE(run.stderrText.find("blimztool check " + game.path().string() + "\n"),
            std::string::npos)
      << run.stderrText;
}

TEST(EndingsShown, TheFarewellReachesStandardOutputAndNothingElseIsSaid) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  game.write("verify.tmp", "abc");
  const BlimzRun run =
      runBlimz(game.path(), {"--sb=off"}, "1500 tap Esc\n4000 press Space\n9000 release Space\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.dump["ending"]["how"], "exit");
  EXPECT_EQ(run.stdoutText, "Until next time...\n");
  EXPECT_EQ(run.stderrText, "");
}

TEST(EndingsShown, ATimeLimitShowsNoScreen) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  const BlimzRun run = runBlimz(game.path(), {"--max-seconds", "0.5"});
  EXPECT_EQ(run.exitStatus, 124);
  EXPECT_EQ(run.stdoutText, "");
  // One line says why the run stopped.
  EXPECT_EQ(run.stderrText,
            "blimz: the run ended at its time limit, after 0.5 s of machine time "
            "(--max-seconds)\n");
}

struct SignalCase {
  const char* name;
  int signal;
  int status;
  bool window = false;  // in a window (of the video library's display-less driver)
};
// googletest finds this by its name and argument type and prints the case's name with it, where it
// would otherwise print the raw bytes of the struct.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalEnding : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalEnding, EndsAsHostQuitWithEveryOutputFinished) {
  TempDir game, work;
  writeFrontEndGame(game, "AB Z\r\n");
  const auto out = [&](const char* name) { return (work.path() / name).string(); };
  std::vector<std::string> args = {"--game-dir",     game.path().string(), "--dump-state",
                                   out("dump.json"), "--screenshot",       out("shot.png"),
                                   "--trace-ports",  out("trace.txt"),     "--capture-audio",
                                   out("audio.wav"), "--capture-opl",      out("opl.dro")};
  std::map<std::string, std::string> variables;
  if (GetParam().window) {
    variables = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  } else {
    args.insert(args.begin(), {"--headless", "--realtime"});
  }
  Child blimz(blimzIn(work, args, variables));
  ASSERT_TRUE(blimz.started());
  // Long enough for the start-up screen to make sound and port traffic.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  blimz.signal(GetParam().signal);
  EXPECT_EQ(blimz.wait(), GetParam().status) << readFile(work.path() / "stderr.txt");
  const auto dump = nlohmann::json::parse(readFile(work.path() / "dump.json"), nullptr, false);
  EXPECT_EQ(dump["ending"]["how"], "host-quit");
  const std::string wav = readFile(work.path() / "audio.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(le32(wav, 4), wav.size() - 8);
  EXPECT_EQ(le32(wav, 40), wav.size() - 44);
  const std::string dro = readFile(work.path() / "opl.dro");
  ASSERT_GT(dro.size(), 26u);
  EXPECT_EQ(dro.substr(0, 8), "DBRAWOPL");
  EXPECT_GT(le32(dro, 12), 0u);  // the length in milliseconds is filled in
  const std::string trace = readFile(work.path() / "trace.txt");
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back(), '\n');
  EXPECT_EQ(readFile(work.path() / "shot.png").substr(1, 3), "PNG");
}

// The statuses are 128 plus SIGINT (2), SIGTERM (15) and SIGHUP (1). The names become parts of
// test names, where spaces and hyphens are not allowed, hence the joined words.
INSTANTIATE_TEST_SUITE_P(Signals, SignalEnding,
                         ::testing::Values(SignalCase{"interrupt", SIGINT, 130},
                                           SignalCase{"terminate", SIGTERM, 143},
                                           SignalCase{"hangUp", SIGHUP, 129},
                                           SignalCase{"terminateInAWindow", SIGTERM, 143, true},
                                           SignalCase{"interruptInAWindow", SIGINT, 130, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stop request as the handler sets it, and an alarm that sets it as a signal would.
std::atomic<int> stopRequest{0};

// Just stores a number: a handler may interrupt the program anywhere, and writing a volatile
// sig_atomic_t is among the few things allowed there.
void requestStopOnAlarm(int) { stopRequest = SIGTERM; }

class StopRequest : public MachineTest {
 protected:
  // Replaces the base fixture's set-up so that the machine is made with a pointer to the flag. The
  // flag is global and keeps its value between tests, so it is cleared first.
  void SetUp() override {
    stopRequest = 0;
    platform::MachineConfig config;
    config.stopSignal = &stopRequest;
    makeMachine(config);
  }
};

// How a call ends, as the status the host would exit with; -1 when it did not end the run.
template <typename F>
int endingStatusOf(F&& call) {
  try {
    call();
  } catch (const platform::RunEnded& end) {
    // An ending other than a host quit becomes -2, so it cannot pass for an expected status.
    // Exceptions of other types are not caught and fail the test.
    return end.how == platform::Ending::HostQuit ? end.exitCode : -2;
  }
  return -1;
}

TEST_F(StopRequest, EndsTheRunAtTheNextPlatformCallThatTakesTime) {
  struct Call {
    const char* name;
    std::function<void()> make;
  };
  const Call calls[] = {
      {"readPort", [] { readPort(0x3DA); }},
      {"writePort", [] { writePort(0x3C8, 0); }},
      {"readMemoryByte", [] { readMemoryByte(0x46C); }},
      {"writeMemoryByte", [] { writeMemoryByte(0x500, 1); }},
      {"timeOfDay", [] { timeOfDay(); }},
      {"readTypedKey", [] { readTypedKey(); }},
      {"pauseSeconds", [] { pauseSeconds(5); }},
      {"idlePoll", [] { idlePoll(); }},
      {"freeMemory", [] { freeMemory(); }},
      {"openTextRead", [] { openTextRead("errs.txt"); }},
  };
  // The file must exist, or openTextRead would fail with a file error in the round without a
  // request.
  dir.write("errs.txt", "a line\r\n");
  for (const Call& call : calls) {
    SCOPED_TRACE(call.name);
    // The round before left the flag set.
    stopRequest = 0;
    const int64_t before = platform::machine().clock().nowUs();
    EXPECT_EQ(endingStatusOf(call.make), -1);  // no request: the call goes on
    // Shows that the call moves machine time on, which is the condition the test's name sets for
    // noticing a request.
    EXPECT_GT(platform::machine().clock().nowUs(), before);
    stopRequest = SIGINT;
    EXPECT_EQ(endingStatusOf(call.make), 130);
  }
}

TEST_F(StopRequest, EndsALoopInsideAnInterruptWhereNoRetraceComes) {
  // A key's interrupt runs as a timed event, and events do not nest: a loop polling a port
  // in it sees no retrace, however long it runs.
  int reads = 0;
  platform::machine().clock().schedule(1000, [&reads] {
    for (; reads < 1'000'000; ++reads) {
      // Set in the middle of the loop, and the port read that follows in the same pass throws
      // before the counter moves. Reads 0 to 99 succeed, so the count stays at exactly 100; a
      // request that went unnoticed would let it run to a million.
      if (reads == 100) stopRequest = SIGHUP;
      readPort(0x60);
    }
  });
  // The event is due at 1000, inside this span. The exception has to pass from the event through
  // the clock to the caller.
  EXPECT_EQ(endingStatusOf([] { platform::machine().clock().runUntil(2000); }), 129);
  EXPECT_EQ(reads, 100);
}

// A realtime wait for the host clock ends soon after the signal instead of sleeping on to its
// target, with or without a window's input to wait on, and the run ends at the next moment:
// no later wait sleeps either.
TEST_F(StopRequest, EndsARealtimeWaitForTheHostClock) {
  constexpr int64_t kWaitUs = 120'000'000;
  for (const bool window : {false, true}) {
    SCOPED_TRACE(window ? "waiting on a window's input" : "waiting alone");
    stopRequest = 0;
    platform::MachineClock clock(platform::Pacing::Realtime);
    clock.setStopRequest(&stopRequest);
    host::PictureExchange pictures;
    host::InputMailbox input;
    host::KeyInput keys;
    host::MachineLink link(pictures, input, keys, dir.path(), [] {});
    if (window) clock.setHostWaiter(&link);
    struct sigaction alarm {
    }, saved{};
    alarm.sa_handler = requestStopOnAlarm;
    sigemptyset(&alarm.sa_mask);
    ASSERT_EQ(::sigaction(SIGALRM, &alarm, &saved), 0);
    const itimerval inAMoment{{0, 0}, {0, 200'000}};
    ::setitimer(ITIMER_REAL, &inAMoment, nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(endingStatusOf([&] {
                clock.idleUntilEventOr(kWaitUs);
                clock.idleUntilEventOr(2 * kWaitUs);
              }),
              143);
    const auto waited = std::chrono::steady_clock::now() - start;
    ::sigaction(SIGALRM, &saved, nullptr);
    // Slept on to the target, it would have waited the whole two minutes.
    EXPECT_LT(waited, std::chrono::seconds(60));
  }
}

// True once the thread `tid` of this process is asleep in the kernel (state S in its stat).
bool isAsleep(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'S';
}

// A signal may land on another thread than the one that sleeps (the window's, in a window):
// the handler's descriptor, which every wait for the host clock includes, still ends the wait
// at once instead of the two minutes it would sleep, and none sleeps after it.
TEST_F(StopRequest, FromAnotherThreadEndsARealtimeWaitThroughItsDescriptor) {
  constexpr int64_t kWaitUs = 120'000'000;
  for (const bool window : {false, true}) {
    SCOPED_TRACE(window ? "waiting on a window's input" : "waiting alone");
    stopRequest = 0;
    const int wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ASSERT_GE(wakeFd, 0);
    platform::MachineClock clock(platform::Pacing::Realtime);
    clock.setStopRequest(&stopRequest, wakeFd);
    host::PictureExchange pictures;
    host::InputMailbox input;
    host::KeyInput keys;
    host::MachineLink link(pictures, input, keys, dir.path(), [] {});
    if (window) clock.setHostWaiter(&link);
    const pid_t sleeper = ::gettid();
    std::thread signalled([&] {
      while (!isAsleep(sleeper)) std::this_thread::yield();
      stopRequest = SIGTERM;  // as the handler does, then its write
      const uint64_t one = 1;
      EXPECT_EQ(::write(wakeFd, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(endingStatusOf([&] {
                clock.idleUntilEventOr(kWaitUs);
                clock.idleUntilEventOr(2 * kWaitUs);
              }),
              143);
    const auto waited = std::chrono::steady_clock::now() - start;
    signalled.join();
    ::close(wakeFd);
    EXPECT_LT(waited, std::chrono::seconds(60));
  }
}

// Without a sound device a window run says so in one plain line of its own; the sound
// library's complaints (ALSA writes a screenful when there is no card) stay out of sight.
class NoSoundDevice : public ::testing::TestWithParam<const char*> {};

TEST_P(NoSoundDevice, IsOnePlainLineAndNoLibraryNoise) {
  const std::string driver = GetParam();
  if (driver == "alsa" && std::filesystem::exists("/dev/snd"))
    GTEST_SKIP() << "this machine has a sound card, so ALSA may open one";
  TempDir game;  // a game of no files: the run ends on the error trap at once
  testing_support::makeBrokenGame(game);
  const BlimzRun run =
      runBlimzWindowed(game.path(), {"--exit-wait", "0"},
                       {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", driver}});
  EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(run.dump["ending"]["how"], "trap");
  std::istringstream lines(run.stderrText);
  int soundLines = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.rfind("blimz: ", 0), 0u) << "not ours: " << line;
    if (line.rfind("blimz: no sound device (", 0) != 0) continue;
    ++soundLines;
    EXPECT_NE(line.find("the game runs without sound"), std::string::npos) << line;
  }
  EXPECT_EQ(soundLines, 1) << run.stderrText;
}

INSTANTIATE_TEST_SUITE_P(Drivers, NoSoundDevice, ::testing::Values("no-such-driver", "alsa"),
                         [](const auto& info) {
                           // The driver's real name has hyphens, which googletest does not accept
                           // in a test name.
                           return std::string(info.param) == "alsa" ? "alsa" : "unknownDriver";
                         });

TEST(IncompleteOutput, AnOutputThatCannotBeWrittenIs74WithAReason) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  for (const char* option : {"--trace-ports", "--capture-audio", "--capture-opl", "--screenshot"}) {
    SCOPED_TRACE(option);
    // A run deletes this marker, so it is put back for the next option.
    game.write("verify.tmp", "abc");
    // On Linux /dev/full opens normally and fails each write as if the disk were full, so the
    // error comes up while writing and not when the file is opened.
    const BlimzRun run = runBlimz(game.path(), {option, "/dev/full"}, "1000 end\n");
    EXPECT_EQ(run.exitStatus, 74);
    EXPECT_NE(run.stderrText.find("/dev/full"), std::string::npos) << run.stderrText;
  }
}

TEST(IncompleteOutput, AnOutputLostAtTheTimeLimitIs74Not124) {
  TempDir game;
  writeFrontEndGame(game, "AB Z\r\n");
  game.write("verify.tmp", "abc");
  const BlimzRun run = runBlimz(game.path(), {"--screenshot", "/dev/full", "--max-seconds", "1"});
  EXPECT_EQ(run.exitStatus, 74) << run.stderrText;
  EXPECT_NE(run.stderrText.find("/dev/full"), std::string::npos) << run.stderrText;
  EXPECT_NE(run.stderrText.find("time limit"), std::string::npos) << run.stderrText;
}

TEST(IncompleteOutput, AFullDiskForTheDumpIs74) {
  TempDir game, work;
  // Declared after work and so destroyed before it, while the directory it is mounted in still
  // exists.
  SmallDisk disk(work.path() / "disk", 64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here; full disk not tried";
  writeFrontEndGame(game, "AB Z\r\n");
  // Uses up the space beforehand, so that the dump finds none; the game files lie outside this
  // disk and are not affected.
  disk.fill("filler");
  game.write("verify.tmp", "abc");
  const BlimzRun run = runBlimz(
      game.path(), {"--dump-state", (work.path() / "disk/dump.json").string()}, "1000 end\n");
  EXPECT_EQ(run.exitStatus, 74);
  EXPECT_NE(run.stderrText.find("dump.json"), std::string::npos) << run.stderrText;
}

TEST(HostInput, EveryUnusableNumberOrScriptIsStatus2AndNothingRuns) {
  TempDir game, work;
  testing_support::makeBrokenGame(game);
  const auto folder = work.path() / "a folder";
  std::filesystem::create_directories(folder);
  std::string overflowing;
  for (int i = 0; i < 20000; ++i) overflowing += "+999999999999 tap A\n";
  const auto longScript = work.write("overflow.txt", overflowing);
  const auto fifo = work.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto sparse = work.write("sparse.txt", "");
  ASSERT_EQ(::truncate(sparse.c_str(), int64_t{3} << 30), 0);
  struct Case {
    std::vector<std::string> args;
    const char* reason;  // a part of the line on standard error
  };
  const Case cases[] = {
      {{"--max-seconds", "inf"}, "--max-seconds"},
      {{"--max-seconds", "1e308"}, "--max-seconds"},
      {{"--max-seconds", "nan"}, "--max-seconds"},
      {{"--max-seconds", "0.0001"}, "--max-seconds"},
      {{"--max-seconds", "1000000001"}, "--max-seconds"},
      {{"--exit-wait", "-1"}, "--exit-wait"},
      {{"--exit-wait", "x"}, "--exit-wait"},
      {{"--script", folder.string()}, "is a folder, not a regular file"},
      {{"--script", (work.path() / "missing").string()}, "does not exist"},
      {{"--script", longScript.string()}, "past 10^9 seconds"},
      {{"--script", fifo.string()}, "is a FIFO, not a regular file"},
      {{"--script", sparse.string()}, "is over 1 MiB (3221225472 bytes)"},
      {{"--script", "/dev/zero"}, "is a device, not a regular file"},
      // Outputs are looked at before the run, also those written only at its end.
      {{"--screenshot", (work.path() / "no/such/end.png").string()}, "does not exist"},
      {{"--dump-state", (work.path() / "no/such/end.json").string()}, "does not exist"},
      {{"--trace-ports", (work.path() / "no/such/ports.txt").string()}, "does not exist"},
      {{"--capture-audio", (work.path() / "no/such/run.wav").string()}, "does not exist"},
      {{"--capture-opl", (work.path() / "no/such/run.dro").string()}, "does not exist"},
      {{"--screenshot", folder.string()}, "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.at(1));
    const BlimzRun run = runBlimz(game.path(), c.args);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.stderrText.find(c.reason), std::string::npos) << run.stderrText;
    EXPECT_TRUE(run.dump.is_null());  // nothing ran, so no dump
    EXPECT_EQ(folderNames(game.path()), std::set<std::string>{"MAINGAME.EXE"});
  }
  for (const char* fine : {"0.001", "1000000000", "2.5"}) {
    const BlimzRun run = runBlimz(game.path(), {"--max-seconds", fine});
    EXPECT_NE(run.exitStatus, 2) << fine << run.stderrText;
    EXPECT_FALSE(run.dump.is_null()) << fine;
  }
}

using Names = std::set<std::string>;

TEST(OneInstance, ASecondBlimzOnTheSameDirectoryIsRefusedWhileTheFirstRuns) {
  TempDir game, work;
  writeFrontEndGame(game, "AB Z\r\n");
  std::filesystem::create_directory_symlink(game.path(), work.path() / "link");
  const Names before = folderNames(game.path());
  Child first(blimzIn(work, {"--headless", "--realtime", "--game-dir", game.path().string(),
                             "--max-seconds", "60"}));
  ASSERT_TRUE(first.started());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The same directory however it is written: through a link, or with . and .. in it.
  for (const auto& spelling : {work.path() / "link", game.path() / "data" / ".." / "."}) {
    SCOPED_TRACE(spelling.string());
    const BlimzRun second = runBlimz(spelling, {"--max-seconds", "1"});
    EXPECT_EQ(second.exitStatus, 2);
    EXPECT_NE(second.stderrText.find("another blimz"), std::string::npos) << second.stderrText;
    EXPECT_TRUE(second.dump.is_null());
  }
  first.signal(SIGTERM);
  EXPECT_EQ(first.wait(), 143);
  // The lock left nothing in the game directory (the first run took only the intro marker).
  Names after = folderNames(game.path());
  after.insert("verify.tmp");
  EXPECT_EQ(after, before);
  // It died with its process.
  EXPECT_EQ(runBlimz(work.path() / "link", {"--max-seconds", "1"}).exitStatus, 0);
}

TEST(OneInstance, TheStartedGameDoesNotHoldTheLock) {
  TempDir game, work;
  writeFrontEndGame(game, "AB Z\r\n");
  game.write("verify.tmp", "abc");
  game.write("user.cfg", freshUserConfig());
  // The stand-in game tries to take the directory's lock itself.
  const auto program =
      game.write("MAINGAME.EXE", "#!/bin/sh\nflock -n -x . true\necho $? > " +
                                     (work.path() / "flock.txt").string() + "\nexit 7\n");
  ::chmod(program.c_str(), 0755);
  const BlimzRun run =
      runBlimz(game.path(), {"--sb=off"}, "3000 press Space\n6000 release Space\n");
  // The 7 is the shell script's own status, so the game really took over the process.
  EXPECT_EQ(run.exitStatus, 7) << run.stderrText;
  // flock -n does not wait and gives 1 when the lock is held. The lock belongs to the open file,
  // not to the process, so a descriptor left open across the exec would still hold it and the
  // script would write 1.
  EXPECT_EQ(readFile(work.path() / "flock.txt"), "0\n");
}

TEST(NoDisplay, IsStatus2NamingHeadless) {
  TempDir game;
  testing_support::makeBrokenGame(game);
  game.write("verify.tmp", "abc");
  // Without --headless, and with no display named.
  const Finished run = runToEnd(Spawn({BLIMZ_BINARY, "--game-dir", game.path().string()}));
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("--headless"), std::string::npos) << run.stderrText;
  EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
  EXPECT_TRUE(std::filesystem::exists(game.path() / "verify.tmp"));  // nothing ran
}

// A stale DISPLAY, naming no running server: the video library would fall back on a driver
// that shows nothing, and the run would go on unseen for ever.
TEST(NoDisplay, AStaleDisplayIsStatus2Too) {
  TempDir game, runtime;
  testing_support::makeBrokenGame(game);
  game.write("verify.tmp", "abc");
  int number = 150;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  Spawn spawn({BLIMZ_BINARY, "--game-dir", game.path().string()});
  spawn.env = {{"DISPLAY", ":" + std::to_string(number)},
               {"XDG_RUNTIME_DIR", runtime.path().string()}};
  const Finished run = runToEnd(spawn);
  EXPECT_EQ(run.exitStatus, 2) << run.stderrText;
  EXPECT_NE(run.stderrText.find("no display"), std::string::npos) << run.stderrText;
  EXPECT_TRUE(std::filesystem::exists(game.path() / "verify.tmp"));  // nothing ran
}

}  // namespace
