// PC keys held by several sources at once (host keys, pad buttons and directions): a key goes
// down with the first source that presses it and up only when the last one lets go.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "host/input/key_table.h"

namespace host {

// Who holds a key: a host key by its place, or a control of one pad.
using KeyHolder = uint64_t;
KeyHolder hostKeyHolder(int scancode);
KeyHolder padHolder(int32_t pad, int control);
bool isPadHolder(KeyHolder holder);

class KeyCombiner {
 public:
  enum class Press { Down, Repeat, AlreadyDown };
  // The holder presses `key`: Down when the PC key goes down, Repeat when this holder pressed
  // it already (a host key's repeat: the PC keyboard repeats it too), AlreadyDown when another
  // holder holds it. A holder that held another key lets that go first (see `letGo`).
  Press press(KeyHolder holder, const KeyInfo& key, std::vector<const KeyInfo*>& released);
  // The holder lets go: the PC key it held if that goes up with it, else nullptr.
  const KeyInfo* letGo(KeyHolder holder);
  // Every pad holder lets go (the window lost the focus); the PC keys that go up.
  std::vector<const KeyInfo*> letGoPads();
  // Every control of one pad lets go (it was pulled out); the PC keys that go up.
  std::vector<const KeyInfo*> letGoPad(int32_t pad);
  bool isDown(const KeyInfo& key) const { return holders_.count(&key) != 0; }

 private:
  std::map<KeyHolder, const KeyInfo*> held_;
  std::map<const KeyInfo*, int> holders_;
};

}  // namespace host
