#pragma once
// A car placement: kind, anchor cell (front-left corner) and heading in whole degrees.
#include <cstddef>
#include <functional>

#include "content/movable_object.h"
#include "platform/engine/math.h"

namespace gridlot {

struct MovableObjectData {
  const gridlot::MovableObject* movableObject = nullptr;  // owned by the level database
  Vector2Int position;
  int angle = 0;

  const gridlot::MovableObject* MovableObject() const { return movableObject; }
  Vector2Int Position() const { return position; }
  int Angle() const { return angle; }
  // Same kind object, same cell, same angle.
  bool EqualTo(const MovableObjectData& other) const {
    return movableObject == other.movableObject && position == other.position && angle == other.angle;
  }
  bool operator==(const MovableObjectData& other) const { return EqualTo(other); }
};

}  // namespace gridlot

template <>
struct std::hash<gridlot::MovableObjectData> {
  size_t operator()(const gridlot::MovableObjectData& data) const noexcept {
    size_t h = std::hash<const void*>()(data.movableObject);
    h = h * 31 + std::hash<gridlot::Vector2Int>()(data.position);
    return h * 31 + std::hash<int>()(data.angle);
  }
};
