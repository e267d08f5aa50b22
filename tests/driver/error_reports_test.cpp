// The error trap's screen and the report of a failure no trap catches.
#include <gtest/gtest.h>

#include "driver/program_driver.h"
#include "platform/machine.h"
#include "screen/screen_services.h"
#include "support/machine_fixture.h"

using namespace testing_support;

namespace {

// Checks the two ways an error ends the program: the trap, which prints a number and ends at once,
// and the untrapped report, which prints a message and waits for a key. Both end by throwing
// RunEnded, which endingOf catches so that its fields can be compared. The screen is then read
// back cell by cell. Each check starts in graphics mode, so finding text mode afterwards shows
// that the report switched to it.
class ErrorReportsTest : public MachineTest {
 protected:
  // Rows count from 1 as in the program's own text positions, while cell counts from 0. The string
  // is always 80 characters long, trailing blanks included.
  std::string row(int r) {
    std::string s;
    for (int c = 0; c < platform::kTextColumns; ++c)
      s += static_cast<char>(platform::machine().vga().cell(r - 1, c).character);
    return s;
  }
  template <typename F>
  platform::RunEnded endingOf(F&& f) {
    try {
      f();
    } catch (const platform::RunEnded& e) {
      return e;
    }
    ADD_FAILURE() << "the run did not end";
    return {};
  }
};

// A number is printed with a blank for its sign in front and a blank behind, so 53 appears as "#
// 53 ". A code of one digit and one of two show that the width follows the number.
TEST_F(ErrorReportsTest, TrapShowsTheCodeWithSignBlankAndTrailingBlank) {
  for (int16_t code : {int16_t{53}, int16_t{9}}) {
    setScreenMode(ScreenMode::Graphics320x200);
    const auto end = endingOf([&] { errorTrap(code); });
    EXPECT_EQ(end.how, platform::Ending::Trap);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(end.errorCode, code);
    EXPECT_EQ(currentScreenMode(), ScreenMode::Text80x25);
    const std::string expected = "Some Stupid Error : # " + std::to_string(code) + " ";
    // The full row is compared: 25 characters and 55 blanks for code 53, 24 and 56 for code 9.
    // Leftovers from an earlier screen would show up here.
    EXPECT_EQ(row(1), expected + std::string(80 - expected.size(), ' '));
    EXPECT_EQ(textState.row, 2);
  }
}

TEST_F(ErrorReportsTest, UntrappedReportShowsTheMessageAndWaitsForAKey) {
  setScreenMode(ScreenMode::Graphics320x200);
  auto& m = platform::machine();
  // The key has to be scheduled beforehand, because the report keeps control until one is pressed.
  // The clock reaching 3 s is then the proof that it waited.
  m.clock().schedule(3000000, [] { platform::machine().keyboard().press({28, false, 13}); });
  const auto end = endingOf([] { reportUntrappedError(11); });
  EXPECT_EQ(end.how, platform::Ending::Untrapped);
  EXPECT_EQ(end.errorCode, 11);
  EXPECT_EQ(end.exitCode, kUntrappedExitCode);
  EXPECT_GE(m.clock().nowUs(), 3000000);
  EXPECT_EQ(currentScreenMode(), ScreenMode::Text80x25);
  // Error 11 is shown by its message, not its number. The lengths 17 and 32 take in the blank
  // after each text.
  EXPECT_EQ(row(1).substr(0, 17), "Division by zero ");
  EXPECT_EQ(row(2).substr(0, 32), "Hit any key to return to system ");
}

}  // namespace
