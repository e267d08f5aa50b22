// Counting the holders of each PC key.
#include "host/input/key_combiner.h"

namespace host {
namespace {

// Tracks which holder presses which PC key, so that a key shared by several goes up once. held_
// gives a holder its one key and holders_ counts the holders of a key; press and letGo change both
// together, and a count that reaches 0 is erased because isDown tests for the entry.
constexpr KeyHolder kPadBit = KeyHolder{1} << 63;
constexpr int kControlBits = 8;

}  // namespace

KeyHolder hostKeyHolder(int scancode) { return static_cast<KeyHolder>(scancode); }

KeyHolder padHolder(int32_t pad, int control) {
  // The cast to uint32_t stops a negative pad from spreading its sign into the upper bits; control
  // must fit in kControlBits.
  return kPadBit | (static_cast<KeyHolder>(static_cast<uint32_t>(pad)) << kControlBits) |
         static_cast<KeyHolder>(control);
}

bool isPadHolder(KeyHolder holder) { return (holder & kPadBit) != 0; }

KeyCombiner::Press KeyCombiner::press(KeyHolder holder, const KeyInfo& key,
                                      std::vector<const KeyInfo*>& released) {
  if (const auto it = held_.find(holder); it != held_.end()) {
    if (it->second == &key) return Press::Repeat;
    if (const KeyInfo* up = letGo(holder)) released.push_back(up);
  }
  held_[holder] = &key;
  return ++holders_[&key] == 1 ? Press::Down : Press::AlreadyDown;
}

const KeyInfo* KeyCombiner::letGo(KeyHolder holder) {
  const auto it = held_.find(holder);
  if (it == held_.end()) return nullptr;
  const KeyInfo* key = it->second;
  held_.erase(it);
  if (--holders_[key] > 0) return nullptr;
  holders_.erase(key);
  return key;
}

std::vector<const KeyInfo*> KeyCombiner::letGoPads() {
  // Holders are collected first because letGo erases from held_, which would invalidate the
  // iterator of a loop still running over it.
  std::vector<KeyHolder> pads;
  for (const auto& [holder, key] : held_)
    if (isPadHolder(holder)) pads.push_back(holder);
  std::vector<const KeyInfo*> up;
  for (KeyHolder holder : pads)
    if (const KeyInfo* key = letGo(holder)) up.push_back(key);
  return up;
}

std::vector<const KeyInfo*> KeyCombiner::letGoPad(int32_t pad) {
  const KeyHolder first = padHolder(pad, 0), last = padHolder(pad, (1 << kControlBits) - 1);
  std::vector<KeyHolder> controls;
  for (auto it = held_.lower_bound(first); it != held_.end() && it->first <= last; ++it)
    controls.push_back(it->first);
  std::vector<const KeyInfo*> up;
  for (KeyHolder holder : controls)
    if (const KeyInfo* key = letGo(holder)) up.push_back(key);
  return up;
}

}  // namespace host
