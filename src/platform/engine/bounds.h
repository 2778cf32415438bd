#pragma once
// An axis-aligned box in world space: what a renderer covers, what a camera may see.
#include <algorithm>
#include <cmath>

#include "platform/engine/math.h"
#include "platform/engine/transform.h"

namespace gridlot {

// A plain aggregate: Bounds{center, extents}.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size; never negative

  static Bounds FromCenterSize(Vector3 center, Vector3 size) { return {center, size * 0.5f}; }
  static Bounds FromMinMax(Vector3 min, Vector3 max) {
    Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
  }

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 min, Vector3 max) {
    center = (min + max) * 0.5f;
    extents = (max - min) * 0.5f;
  }

  void Encapsulate(Vector3 point) {
    const Vector3 low = min(), high = max();
    SetMinMax({std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)},
              {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)});
  }
  void Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
  }
  void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }

  // Faces count as inside.
  bool Contains(Vector3 point) const {
    const Vector3 low = min(), high = max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
           point.z <= high.z;
  }
  // Touching faces count as intersecting.
  bool Intersects(const Bounds& other) const {
    const Vector3 low = min(), high = max();
    const Vector3 other_low = other.min(), other_high = other.max();
    return low.x <= other_high.x && high.x >= other_low.x && low.y <= other_high.y && high.y >= other_low.y &&
           low.z <= other_high.z && high.z >= other_low.z;
  }

  // The world box around this box carried by `matrix` (a local-to-world transform).
  Bounds Transformed(const Matrix4x4& matrix) const {
    Bounds out;
    out.center = matrix.MultiplyPoint(center);
    for (int row = 0; row < 3; ++row) {
      out.extents[row] = std::fabs(matrix.m[0][row]) * extents.x + std::fabs(matrix.m[1][row]) * extents.y +
                         std::fabs(matrix.m[2][row]) * extents.z;
    }
    return out;
  }

  bool operator==(const Bounds&) const = default;
};

}  // namespace gridlot
