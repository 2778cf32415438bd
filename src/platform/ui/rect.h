#pragma once
// An axis-aligned rectangle: lower-left corner and size, y up.
#include <algorithm>

#include "platform/engine/math.h"

namespace gridlot {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static Rect FromCorners(Vector2 a, Vector2 b) {
    float left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
    return {left, bottom, std::max(a.x, b.x) - left, std::max(a.y, b.y) - bottom};
  }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Lower and left edges inside, upper and right edges outside, so neighbours never share a point.
  bool Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  // The overlap of two rectangles (zero-sized where they do not meet).
  Rect Intersection(const Rect& other) const {
    float left = std::max(x, other.x), bottom = std::max(y, other.y);
    float right = std::min(x + width, other.x + other.width), top = std::min(y + height, other.y + other.height);
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
  }
  Rect Scaled(float factor) const { return {x * factor, y * factor, width * factor, height * factor}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace gridlot
