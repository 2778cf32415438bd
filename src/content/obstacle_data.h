#pragma once
// An obstacle placement: kind, anchor cell (front-left corner) and heading in whole degrees.
#include "content/obstacle.h"
#include "platform/engine/math.h"

namespace gridlot {

struct ObstacleData {
  const gridlot::Obstacle* obstacle = nullptr;  // owned by the level database
  Vector2Int position;
  int angle = 0;

  const gridlot::Obstacle* Obstacle() const { return obstacle; }
  Vector2Int Position() const { return position; }
  int Angle() const { return angle; }
};

}  // namespace gridlot
