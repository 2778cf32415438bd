#pragma once
// An axis-aligned box in world space (a collider's `bounds()`).
#include <algorithm>

#include "platform/engine/math.h"

namespace gridlot {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size on each axis

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Contains(Vector3 point) const {
    for (int axis = 0; axis < 3; ++axis) {
      if (point[axis] < center[axis] - extents[axis] || point[axis] > center[axis] + extents[axis]) return false;
    }
    return true;
  }
  bool Intersects(const Bounds& other) const {
    for (int axis = 0; axis < 3; ++axis) {
      if (std::fabs(center[axis] - other.center[axis]) > extents[axis] + other.extents[axis]) return false;
    }
    return true;
  }
};

}  // namespace gridlot
