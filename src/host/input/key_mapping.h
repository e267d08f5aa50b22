// Host keys and pad controls mapped onto PC keys by the configuration ("map-key = W:Up",
// "map-pad = X:F1", "map-key = CapsLock:none"), in the input script's key names. A host key
// is named by its place, as the PC key at that place on a US keyboard; a key not mapped is
// itself. The window's hotkeys are taken before the mapping, so no entry can map them away.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>

#include "host/input/key_table.h"
#include "host/input/pad_controls.h"

namespace host {

struct KeyMapping {
  // Host key → PC key, nullptr: the key is disabled.
  std::map<const KeyInfo*, const KeyInfo*> keys;
  std::array<const KeyInfo*, kPadControls> pad = defaultPadKeys();

  // The PC key a host key or a pad control gives; nullptr for none.
  const KeyInfo* pcKeyOf(const KeyInfo& hostKey) const;
  const KeyInfo* pcKeyOf(PadControl control) const { return pad[static_cast<size_t>(control)]; }

  static std::array<const KeyInfo*, kPadControls> defaultPadKeys();
};

// Adds one "HOSTKEY:PCKEY" or "BUTTON:PCKEY" entry (PCKEY `none` disables); a later entry
// for the same key or control replaces the earlier one. The key entry `none` undoes the key
// entries before it. On failure, the reason.
std::optional<std::string> addKeyMapping(const std::string& entry, KeyMapping& mapping);
std::optional<std::string> addPadMapping(const std::string& entry, KeyMapping& mapping);

// The key or control an entry maps ("W" of "w:Up"; "DpadUp" of "dpadup:..."), by its own
// name, as the configuration keeps one entry for each; empty for an entry that is not one.
std::string mappedKeyName(const std::string& entry);
std::string mappedControlName(const std::string& entry);

// A PC key as an entry names it: its key name, or `none`.
std::string mappedKeyText(const KeyInfo* key);

}  // namespace host
