// The keyboard: key events from the host, the keyboard interrupt and the BIOS keyboard buffer.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace platform {

constexpr size_t kBiosBufferKeys = 15;

// One key as the hardware and the BIOS see it.
struct Key {
  uint8_t scanCode = 0;   // set-1 make code
  bool extended = false;  // sent with an 0xE0 prefix (the grey cluster)
  uint8_t character = 0;  // what the BIOS puts in the buffer; 0 for keys without a character
  bool buffered = true;   // false for Shift, Ctrl, Alt and the lock keys: the BIOS only notes them
};

class KeyboardDevice {
 public:
  // While a handler is installed, the keyboard interrupt goes to it (make or break code)
  // and the BIOS buffer sees nothing.
  using Handler = std::function<void(uint8_t makeCode, bool extended, bool released)>;
  void installHandler(Handler handler) { handler_ = std::move(handler); }
  void removeHandler() { handler_ = nullptr; }
  bool handlerInstalled() const { return static_cast<bool>(handler_); }

  void press(const Key& key);
  void release(const Key& key);

  // Next typed key without waiting: "", one character, or character 0 and the scan code.
  std::string readTypedKey();
  // Key presses the BIOS keyboard interrupt has seen, for waits ended by a key.
  uint64_t biosPressCount() const { return biosPresses_; }

 private:
  Handler handler_;
  std::deque<Key> buffer_;
  uint64_t biosPresses_ = 0;
};

}  // namespace platform
