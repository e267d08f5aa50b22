// The PC key at each place of the host's keyboard, by SDL scan code (the place, not the
// character the host's layout gives it).
#pragma once
#include "host/input/key_table.h"

namespace host {

// The key at this SDL scan code; nullptr for keys the PC keyboard does not have.
const KeyInfo* keyForHostKey(int hostKey);

}  // namespace host
