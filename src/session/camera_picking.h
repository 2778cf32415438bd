#pragma once
// The picking ray of the main camera through a screen point, as plain vectors.
#include "platform/engine/math.h"

namespace gridlot {

struct PickingRay {
  bool valid = false;  // false without a main camera
  Vector3 origin;
  Vector3 direction;  // unit length
};

PickingRay MainCameraRay(Vector2 screen_point);
// Where a world point lands on the screen of the main camera (pixels, y up); (0, 0) without one.
Vector2 MainCameraScreenPoint(Vector3 world_point);

}  // namespace gridlot
