// The host options of the window and its captures; none changes what the simulated PC does.
#include <map>
#include <sstream>

#include "host/outputs/hotkey_captures.h"
#include "host/run/option_table.h"
#include "host/run/option_values.h"

namespace host {
namespace {

// --exit-wait: up to a day.
constexpr double kLongestExitWaitSeconds = 86400;

using O = HostOptions;
using V = const std::string&;

// Used in both directions: setChoice accepts these names and choiceText prints them. A new choice
// needs its name here and also in the value, allowed and help texts of its entry below, which are
// written by hand.
const std::map<std::string, Scaling> kScalings = {
    {"sharp", Scaling::Sharp}, {"integer", Scaling::Integer}, {"nearest", Scaling::Nearest}};
// The names must stay those of the keyboard-layout entry's "host|us".
const std::map<std::string, KeyboardLayout> kLayouts = {{"host", KeyboardLayout::Host},
                                                        {"us", KeyboardLayout::Us}};
const std::map<std::string, Renderer> kRenderers = {
    {"auto", Renderer::Auto}, {"gpu", Renderer::Gpu}, {"software", Renderer::Software}};

// A value from a short list of names.
template <typename Choice>
bool setChoice(Choice& field, V v, const std::map<std::string, Choice>& names) {
  // The name must match a key exactly, so "Sharp" is refused where "sharp" is taken.
  const auto it = names.find(v);
  // A refused name leaves the field at its earlier choice.
  if (it == names.end()) return false;
  field = it->second;
  return true;
}

// The reverse of setChoice. The map is ordered by name, so finding a value takes a scan; if two
// names shared one value, the alphabetically first would be printed.
template <typename Choice>
std::string choiceText(Choice value, const std::map<std::string, Choice>& names) {
  for (const auto& [name, choice] : names)
    if (choice == value) return name;
  // A value without a name gives an empty text, which the option table reads as "at its default".
  return "";
}

// Mapping entries, one a line as the value in force lists them (a file's line holds one).
bool setEntries(KeyMapping& mapping, V v,
                std::optional<std::string> (*add)(const std::string&, KeyMapping&)) {
  // One routine takes both forms: a single entry from an option or a file's line, and the whole
  // block that keyMappingText or padMappingText writes. "W:Up\nA:Left\n" gives two entries; the
  // final newline does not produce a third, empty one.
  std::istringstream lines(v);
  std::string entry;
  bool any = false;
  while (std::getline(lines, entry)) {
    // The function returns a string when it fails and nothing when it succeeds, so a value here
    // means refusal; its text is not passed on. Entries before the refused one have already been
    // added to the mapping.
    if (add(entry, mapping)) return false;
    any = true;
  }
  // An empty value has no lines at all and is refused, rather than counting as a mapping of
  // nothing.
  return any;
}

// The host keys mapped, one "HOSTKEY:PCKEY" a line.
std::string keyMappingText(const O& o) {
  // Stays empty when no host key is mapped, so the option then shows its default text.
  std::string text;
  // Writes the form setEntries reads, so the output can be given back as the option's value.
  for (const auto& [hostKey, pcKey] : o.keyMapping.keys)
    text += std::string(hostKey->name) + ":" + mappedKeyText(pcKey) + "\n";
  return text;
}

// Every pad control with its PC key, one "BUTTON:PCKEY" a line.
std::string padMappingText(const O& o) {
  std::string text;
  // Relies on the PadControl values running from 0 to kPadControls - 1 without gaps, as the loop
  // makes each control from its number.
  for (int c = 0; c < kPadControls; ++c) {
    const auto control = static_cast<PadControl>(c);
    // The key comes from pcKeyOf for each control in turn, so the list covers all of them and not
    // just those the user set, unlike the one for host keys.
    text += std::string(padControlName(control)) + ":" +
            mappedKeyText(o.keyMapping.pcKeyOf(control)) + "\n";
  }
  return text;
}

// name, value, default, allowed, set in, replay, help, set, in force
const HostOptionDef kWindowOptions[] = {
    {"scale", "N", "as large as fits", "1 to 16", SetIn::Anywhere, Replay::NoEffect, "window scale",
     [](O& o, V v) { return setWhole(o.scale, v, 10, 1, kLargestScale); },
     [](const O& o) { return o.scale ? std::to_string(o.scale) : ""; }},
    {"fullscreen", "", "off", "on, off", SetIn::Anywhere, Replay::NoEffect,
     "start in full screen (Alt+Enter toggles)",
     [](O& o, V v) { return setOnOff(o.fullscreen, v); },
     [](const O& o) { return onOffText(o.fullscreen); }},
    {"aspect", "on|off", "on", "on, off", SetIn::Anywhere, Replay::NoEffect, "show 320x200 at 4:3",
     [](O& o, V v) { return setOnOff(o.aspect, v); },
     [](const O& o) { return onOffText(o.aspect); }},
    {"scaling", "sharp|integer|nearest", "sharp", "sharp, integer, nearest", SetIn::Anywhere,
     Replay::NoEffect,
     "sharp: even pixels filling the window, one blended\n"
     "edge each; integer: whole factors only, centred; nearest: plain",
     [](O& o, V v) { return setChoice(o.scaling, v, kScalings); },
     [](const O& o) { return choiceText(o.scaling, kScalings); }},
    {"renderer", "auto|gpu|software", "auto", "auto, gpu, software", SetIn::Anywhere,
     Replay::NoEffect,
     "how the window is drawn; auto takes software when the GPU path\n"
     "would be emulated on the CPU",
     [](O& o, V v) { return setChoice(o.renderer, v, kRenderers); },
     [](const O& o) { return choiceText(o.renderer, kRenderers); }},
    {"vsync", "on|off", "on", "on, off", SetIn::Anywhere, Replay::NoEffect,
     "present in step with the display; the machine\nnever waits for the display",
     [](O& o, V v) { return setOnOff(o.vsync, v); }, [](const O& o) { return onOffText(o.vsync); }},
    {"volume", "N", "100", "0 to 100", SetIn::Anywhere, Replay::NoEffect,
     "the window's sound volume (Ctrl+F8 mutes); never\nthe simulated PC's sound or the captures",
     [](O& o, V v) { return setWhole(o.volume, v, 10, 0, 100); },
     [](const O& o) { return std::to_string(o.volume); }},
    {"capture-dir", "DIR", "$XDG_DATA_HOME/blimz/captures", "a folder", SetIn::Anywhere,
     Replay::NoEffect, "where hotkey screenshots and recordings go",
     [](O& o, V v) { return setName(o.captureDir, v); },
     [](const O& o) { return captureDirOf(o).string(); }},
    {"exit-wait", "SECONDS", "10", "0 to 86400; 0: close at once", SetIn::Anywhere,
     Replay::NoEffect,
     "in a window, how long the final screen of a failure stays up\n"
     "unless a key other than a hotkey is pressed",
     [](O& o, V v) { return setNumber(o.exitWaitSeconds, v, 0, kLongestExitWaitSeconds); },
     [](const O& o) { return numberText(o.exitWaitSeconds); }},
    {"keyboard-layout", "host|us", "host", "host, us", SetIn::Anywhere, Replay::NoEffect,
     "the character of a typed key: the one the host's layout prints\n"
     "on it, or a US keyboard's; the arrows, Space, Esc and Enter\n"
     "are the same on every layout",
     [](O& o, V v) { return setChoice(o.keyboardLayout, v, kLayouts); },
     [](const O& o) { return choiceText(o.keyboardLayout, kLayouts); }},
    {"map-key", "HOSTKEY:PCKEY", "none", "a key name, or none", SetIn::Anywhere, Replay::NoEffect,
     "in the window, the host key at a place (named as the US key\n"
     "there) gives another PC key, or nothing with none; one entry\n"
     "a key, given many times (\"map-key = W:Up\" in a file)",
     [](O& o, V v) { return setEntries(o.keyMapping, v, addKeyMapping); }, keyMappingText},
    {"map-pad", "BUTTON:PCKEY", "the front end's keys (below)", "a button and a key name, or none",
     SetIn::Anywhere, Replay::NoEffect,
     "a game controller button gives a PC key, or nothing with none",
     [](O& o, V v) { return setEntries(o.keyMapping, v, addPadMapping); }, padMappingText},
};

}  // namespace

// A view of the static array, which allOptions copies into the full table between the machine and
// the general options.
std::span<const HostOptionDef> windowOptionEntries() { return kWindowOptions; }

// Turns the option into the folder to use. The capture-dir entry shows this result rather than the
// raw field, so the value in force names the actual folder even when nobody set one.
std::filesystem::path captureDirOf(const HostOptions& options) {
  // The field itself stays empty when unset; the default is worked out at each call and never
  // written back.
  return options.captureDir.empty() ? defaultCaptureDir()
                                    : std::filesystem::path(options.captureDir);
}

}  // namespace host
