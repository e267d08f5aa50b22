// Keyboard events to the installed handler or to the BIOS buffer.
#include "platform/keyboard_device.h"

namespace platform {

void KeyboardDevice::press(const Key& key) {
  if (handler_) {
    handler_(key.scanCode, key.extended, false);
    return;
  }
  if (!key.buffered) return;
  ++biosPresses_;
  if (buffer_.size() < kBiosBufferKeys) buffer_.push_back(key);  // a full buffer beeps and drops
}

void KeyboardDevice::release(const Key& key) {
  if (handler_) handler_(key.scanCode, key.extended, true);
}

std::string KeyboardDevice::readTypedKey() {
  if (buffer_.empty()) return "";
  const Key key = buffer_.front();
  buffer_.pop_front();
  if (key.character == 0 || key.character == 0xE0)
    return std::string(1, '\0') + static_cast<char>(key.scanCode);
  return std::string(1, static_cast<char>(key.character));
}

}  // namespace platform
