// The help text, its option list made from the option table.
#include "host/run/help_text.h"

#include <algorithm>

#include "platform/opl_synth.h"

namespace host {
namespace {

// Builds the --help text as one string: the usage lines, an entry for each option in the table,
// the closing text, then the FM emulators. An entry is a head such as "  --name VALUE", the
// option's help starting at a shared column, and a bracketed note on allowed values and default.
// The code lays out only the entries and the emulator list; the two long literals come out exactly
// as typed. Nothing is kept between calls.
constexpr size_t kHelpColumn = 26;  // where an option's help begins
constexpr size_t kHelpWidth = 90;   // the longest line the list writes

constexpr const char* kUsage = R"(usage: blimz [HOST OPTIONS] [PROGRAM ARGUMENTS]

Runs the Blimz Tobbles front end on a simulated PC. Arguments that do not begin
with "--" are the program's own command line (for example -SKIP7 or -NOSOUND).

)";

// The literal starts with a line feed, which gives the blank line after the option list. Its key
// names, paths and exit statuses are typed by hand, so a change to any of them has to be repeated
// here.
constexpr const char* kAfterOptions = R"(
Configuration files hold the same options without their dashes, one "name = value"
a line, with # comments ("scale = 2", "fullscreen = on", "sb = off"). They are read
in this order, the later winning: $XDG_CONFIG_HOME/blimz/blimz.conf (default
~/.config/blimz/blimz.conf), blimz.conf in the game directory, --config FILE, and
last the command line. A bad line stops the run with status 2 and FILE:LINE: reason.
--print-config writes a file that --config reads back to the same options.

Playing: the arrow keys (either cluster) move in the menu and Space chooses; Enter
does nothing there. Esc jumps to "QUIT...". Any key ends the intro and the start-up
pause. HELP!!! and QUIT... leave the program; PLAY GAME saves user.cfg in the game
directory and starts MAINGAME.EXE; nothing else writes user.cfg.

Game controllers: the D-pad and the left stick give the grey arrows (diagonals both),
A Space, B and Back Esc, Start Enter, Y Backspace; a held button is a held key. The
buttons for --map-pad: A B X Y Back Guide Start LeftStick RightStick LeftShoulder
RightShoulder DpadUp DpadDown DpadLeft DpadRight Misc1 Paddle1..Paddle4 Touchpad,
StickUp StickDown StickLeft StickRight (the left stick), LeftTrigger RightTrigger.
The name entry still needs a keyboard (or the system's on-screen keyboard).

Hotkeys in the window (never seen by the program, never mapped away): Alt+Enter full
screen, Ctrl+F5 screenshot, Ctrl+F6 audio recording (WAV) on/off, Ctrl+F7 OPL recording
(DRO) on/off, Ctrl+F8 mute on/off, Pause (or Alt+Pause) stops machine time and the sound
until pressed again.
Captures go to ~/.local/share/blimz/captures unless --capture-dir says otherwise.

Exit status: the program's own (0 for help, quit and the error trap), 1 after the report
of a failure no trap catches, 124 when --max-seconds ran out, 2 for unusable options, no
display or a game directory in use; 128 + the signal for SIGHUP, SIGINT and SIGTERM; 69
when the display connection was lost mid-run; 74 when an output could not be written whole;
after a launch the started game's own, or 126 when its start failed at the last step.

The manual page blimz(6) tells the whole story: man 6 blimz.
)";

// joinsValue() is asked before isFlag(), so an option that joins its value shows it after "="
// whatever isFlag() says.
std::string headOf(const HostOptionDef& option) {
  std::string head = "  --" + std::string(option.name);
  if (option.joinsValue()) return head + "=" + std::string(option.value);
  return option.isFlag() ? head : head + " " + std::string(option.value);
}

// "(1 to 16; default: as large as fits)": the allowed values where the value's form does
// not show them, and the default where it is not simply off.
std::string noteOf(const HostOptionDef& option) {
  std::string note;
  // Only a text that starts with "a " is left out here; the same letters further in do not count.
  if (!option.isFlag() && !option.joinsValue() && option.allowed.rfind("a ", 0) != 0)
    note = option.allowed;
  const bool plainDefault = option.defaultText == "none" || option.defaultText == "off";
  if (!plainDefault)
    note += (note.empty() ? "" : "; ") + std::string("default: ") + std::string(option.defaultText);
  return note.empty() ? note : "(" + note + ")";
}

}  // namespace

std::string optionHelp(const HostOptionDef& option) {
  const std::string indent(kHelpColumn, ' ');
  std::string head = headOf(option);
  std::string text;
  // At least two spaces part head and help: a head of 24 characters still shares the line, one of
  // 25 gets a line to itself.
  if (head.size() + 2 > kHelpColumn) {
    text = head + "\n" + indent;
  } else {
    text = head + std::string(kHelpColumn - head.size(), ' ');
  }
  std::string help(option.help);
  // Help is broken only at its own line feeds, never wrapped to a width. After the loop `help`
  // holds just the last line, which the length below relies on.
  for (size_t at; (at = help.find('\n')) != std::string::npos;) {
    text += help.substr(0, at) + "\n" + indent;
    help.erase(0, at + 1);
  }
  const std::string note = noteOf(option);
  // `text` may already hold several lines, so the width counts from after its last line feed,
  // indent included.
  const size_t lineStart = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
  const size_t lastLine = text.size() - lineStart + help.size();
  if (note.empty()) return text + help + "\n";
  // The 1 is the space before the note. With 40 characters of help at column 26, a note of 23 ends
  // exactly at 90 and stays; one of 24 moves to its own indented line.
  if (lastLine + 1 + note.size() <= kHelpWidth) return text + help + " " + note + "\n";
  return text + help + "\n" + indent + note + "\n";
}

std::string helpText() {
  std::string text = kUsage;
  for (const HostOptionDef& option : hostOptionTable()) text += optionHelp(option);
  text += kAfterOptions;
  text += "\nFM synthesis emulators (--opl):\n";
  for (const auto& e : platform::oplSynths()) {
    // Descriptions start 24 columns after the name begins. Capping the length at 22 keeps the
    // unsigned subtraction from wrapping and leaves two spaces after a longer name: 5 characters
    // get 19 spaces, 30 get 2.
    text += "  " + e.name + std::string(24 - std::min<size_t>(22, e.name.size()), ' ') +
            e.description + (e.name == platform::defaultOplSynth() ? " (default)" : "") + "\n";
  }
  return text;
}

}  // namespace host
