#pragma once
// One step of the tilt a car or an obstacle plays when it is hit; steps play in array order.
#include "platform/engine/easing.h"

namespace gridlot {

struct CollisionData {
  Ease easeFunction = Ease::Linear;
  float duration = 0.1f;  // seconds of this step
  float offset = 0.0f;    // multiplier of the tilt

  Ease EaseFunction() const { return easeFunction; }
  float Duration() const { return duration; }
  float Offset() const { return offset; }
};

}  // namespace gridlot
