// Dead zone and hysteresis of a stick axis.
#include "host/input/stick_axis.h"

namespace host {

int8_t StickAxis::take(int16_t value) {
  const int32_t v = value;
  if (v >= kStickPressAt) {
    direction_ = 1;
  } else if (v <= -kStickPressAt) {
    direction_ = -1;
  } else if (v > -kStickReleaseBelow && v < kStickReleaseBelow) {
    direction_ = 0;
  }
  // Between the two thresholds the direction stays as it was.
  return direction_;
}

}  // namespace host
