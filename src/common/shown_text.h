// Outside text (file names, configuration lines, script words) as a message may show it on a
// terminal: nothing in it can move the cursor, set a title or break the line.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// How much of one echoed text a message shows.
constexpr size_t kShownTextBytes = 120;

// Control bytes as \xNN (a CR as \r, a line feed as \n, a tab as \t), bytes that are no
// UTF-8 as \xNN, and at most `limit` bytes of the text, cut with "..." at a whole character.
std::string shownText(std::string_view text, size_t limit = kShownTextBytes);
