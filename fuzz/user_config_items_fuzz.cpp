// libFuzzer target: any bytes as user.cfg through the item reader, as readUserConfig reads them.
// Build and run with `make fuzz` (clang); only ErrorCode 6, 7 (an item past 32,767
// characters) and 62 may come out.
#include <cstdlib>
#include <string_view>

#include "common/error_code.h"
#include "settings/config_items.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SequentialInput input =
      SequentialInput::ofBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  ConfigItemReader items(input);
  try {
    const std::string name = items.textItem();
    if (name.size() > size) std::abort();
    for (int item = 2; item <= 24; ++item) {
      if (item == 15) {
        items.longItem();
      } else {
        items.shortItem();
      }
    }
  } catch (const ErrorCode& failure) {
    if (failure.code != 6 && failure.code != 7 && failure.code != 62) std::abort();
  }
  return 0;
}
