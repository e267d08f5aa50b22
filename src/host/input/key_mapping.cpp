// Parsing of the key and pad mapping entries.
#include "host/input/key_mapping.h"

namespace host {
namespace {

constexpr const char* kNone = "none";

// "W:Up" → "W" and "Up"; ":" names the colon key itself (":::" maps it onto the colon).
bool splitEntry(const std::string& entry, std::string& from, std::string& to) {
  const size_t colon = entry.find(':', entry.rfind("::", 0) == 0 ? 1 : 0);
  if (colon == std::string::npos || colon == 0) return false;
  from = entry.substr(0, colon);
  to = entry.substr(colon + 1);
  return !to.empty();
}

// A key by its script name, exactly (letters in capitals) or as the character it types.
const KeyInfo* namedKey(const std::string& name) {
  const KeyInfo* key = keyByName(name);
  if (!key) return nullptr;
  return name == key->name || name.size() == 1 ? key : nullptr;
}

// The PC key of an entry: a key name or `none`; false for neither.
bool pcKeyOfEntry(const std::string& name, const KeyInfo*& key) {
  key = name == kNone ? nullptr : namedKey(name);
  return key || name == kNone;
}

}  // namespace

std::array<const KeyInfo*, kPadControls> KeyMapping::defaultPadKeys() {
  std::array<const KeyInfo*, kPadControls> keys{};
  for (int c = 0; c < kPadControls; ++c) keys[c] = defaultPadKey(static_cast<PadControl>(c));
  return keys;
}

const KeyInfo* KeyMapping::pcKeyOf(const KeyInfo& hostKey) const {
  const auto it = keys.find(&hostKey);
  return it == keys.end() ? &hostKey : it->second;
}

std::optional<std::string> addKeyMapping(const std::string& entry, KeyMapping& mapping) {
  if (entry == kNone) {
    mapping.keys.clear();
    return std::nullopt;
  }
  std::string from, to;
  if (!splitEntry(entry, from, to)) return "expected HOSTKEY:PCKEY, such as W:Up";
  const KeyInfo* hostKey = namedKey(from);
  if (!hostKey) return "unknown host key '" + from + "'";
  const KeyInfo* pcKey = nullptr;
  if (!pcKeyOfEntry(to, pcKey)) return "unknown PC key '" + to + "'";
  mapping.keys[hostKey] = pcKey;
  return std::nullopt;
}

std::optional<std::string> addPadMapping(const std::string& entry, KeyMapping& mapping) {
  std::string from, to;
  if (!splitEntry(entry, from, to)) return "expected BUTTON:PCKEY, such as X:F1";
  const std::optional<PadControl> control = padControlByName(from);
  if (!control) return "unknown pad button '" + from + "'";
  const KeyInfo* pcKey = nullptr;
  if (!pcKeyOfEntry(to, pcKey)) return "unknown PC key '" + to + "'";
  mapping.pad[static_cast<size_t>(*control)] = pcKey;
  return std::nullopt;
}

std::string mappedKeyName(const std::string& entry) {
  std::string from, to;
  const KeyInfo* key = splitEntry(entry, from, to) ? namedKey(from) : nullptr;
  return key ? key->name : "";
}

std::string mappedControlName(const std::string& entry) {
  std::string from, to;
  if (!splitEntry(entry, from, to)) return "";
  const std::optional<PadControl> control = padControlByName(from);
  return control ? padControlName(*control) : "";
}

std::string mappedKeyText(const KeyInfo* key) { return key ? key->name : kNone; }

}  // namespace host
