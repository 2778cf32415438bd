/*
 * Answers questions about a level by scanning its placement lists on every call and following each
 * placement's kind pointer. Nothing is cached, so edits to the lists show at once, but every kind
 * pointer must be set and its kind still alive.
 */
#include "content/level.h"

#include <algorithm>
#include <cassert>

namespace gridlot {

bool Level::HaveVIP() const {
  return std::any_of(movableObjects.begin(), movableObjects.end(),
                     [](const MovableObjectData& car) { return car.movableObject->isVIP; });
}

bool Level::HaveAmbulance() const {
  return std::any_of(movableObjects.begin(), movableObjects.end(),
                     [](const MovableObjectData& car) { return car.movableObject->isAmbulance; });
}

bool Level::HaveRobot() const {
  return std::any_of(obstacles.begin(), obstacles.end(),
                     [](const ObstacleData& obstacle) { return obstacle.obstacle->isRobot; });
}

bool Level::HaveRedirectingArrow() const {
  return std::any_of(obstacles.begin(), obstacles.end(),
                     [](const ObstacleData& obstacle) { return obstacle.obstacle->isRedirectingArrow; });
}

// The assert is gone when NDEBUG is defined, so keeping the index in range is the caller's duty.
const ObstacleData& Level::GetObstacle(int index) const {
  assert(index >= 0 && index < ObstaclesCount() && "Level::GetObstacle: index outside the obstacle list");
  return obstacles[size_t(index)];
}

// Matches the kind's authored index, not its catalogue position. The result holds copies, and is
// empty when nothing matches.
std::vector<MovableObjectData> Level::GetMovableObjWithIndex(int index) const {
  std::vector<MovableObjectData> cars;
  for (const MovableObjectData& car : movableObjects)
    if (car.movableObject->index == index) cars.push_back(car);
  return cars;
}

bool IsSpecialLevel(const Level& level) {
  return IsShownLimit(level.maximumAmbulanceMove) && IsShownLimit(level.maximumMove);
}

}  // namespace gridlot
