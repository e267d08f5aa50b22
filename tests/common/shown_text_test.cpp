// Outside text as messages show it: no byte that a terminal obeys, and long echoes cut short.
#include "common/shown_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownText, EscapesWhatATerminalWouldObeyAndKeepsTheRest) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"user.cfg", "user.cfg"},
      {"DATA\\ERRS.TXT", "DATA\\ERRS.TXT"},  // a DOS name keeps its backslash
      {"\x1b]0;TITLE\x07\x1b[2J", "\\x1b]0;TITLE\\x07\\x1b[2J"},
      {"a\rb\nc\td", "a\\rb\\nc\\td"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x7f", "\\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"},
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},                     // a C1 control: an 8-bit CSI
      {"\xff\xfe", "\\xff\\xfe"},           // no UTF-8 at all
      {"\xc3", "\\xc3"},                    // a character cut short
      {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong slash
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(shownText(c.text), c.shown) << c.shown;
}

TEST(ShownText, CutsALongEchoAtAWholeCharacter) {
  const std::string whole(kShownTextBytes, 'a');
  std::string cut = whole;
  cut.append("...");
  EXPECT_EQ(shownText(whole), whole);
  EXPECT_EQ(shownText(whole + "a"), cut);
  // The limit counts what is shown: an escape is never split, nor is a character.
  EXPECT_EQ(shownText("ab\x1b", 4), "ab...");
  EXPECT_EQ(shownText("ab\xc3\xa9", 3), "ab...");
  EXPECT_EQ(shownText(std::string(1 << 20, '\r')).size(), kShownTextBytes + 3);
}

}  // namespace
