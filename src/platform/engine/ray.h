#pragma once
// A half-line in world space, for picking and physics casts.
#include "platform/engine/math.h"

namespace gridlot {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length (normalised on construction)
  Ray() : direction(Vector3::forward()) {}
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace gridlot
