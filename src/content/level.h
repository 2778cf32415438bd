#pragma once
// One authored level: the grid size, the placements and the limits and goals.
#include <string>
#include <vector>

#include "content/movable_object_data.h"
#include "content/obstacle_data.h"
#include "platform/engine/math.h"

namespace gridlot {

// A move or ambulance-move limit of either value is not shown to the player.
inline constexpr int kDefaultMoveLimit = 9999;
inline constexpr int kHiddenMoveLimit = 99;
inline bool IsShownLimit(int limit) { return limit != kDefaultMoveLimit && limit != kHiddenMoveLimit; }

class Level {
 public:
  std::string name;  // asset path relative to the assets folder: "levels/normal/level_001.json"
  Vector2Int size{15, 15};  // columns (x) and rows (y)
  std::vector<ObstacleData> obstacles;  // authored order
  std::vector<MovableObjectData> movableObjects;  // authored order
  int time = 0;  // seconds; 0 or less: no time limit
  int maximumMove = kDefaultMoveLimit;
  int maximumAmbulanceMove = kDefaultMoveLimit;  // moves allowed while an ambulance is on the field
  int specificCarTypeIndex = 0;  // car kind index of the specific-car-type goal
  int specificCarTypeCount = 0;  // cars of that kind to free; 0 or less: no such goal
  bool darkMode = false;

  const std::vector<MovableObjectData>& MovableObjects() const { return movableObjects; }
  const std::vector<ObstacleData>& ObstacleDatas() const { return obstacles; }
  int Time() const { return time; }
  bool HaveTimeLimit() const { return time > 0; }
  bool IsSpecificCarTypeLevel() const { return specificCarTypeCount > 0; }
  bool HaveVIP() const;
  bool HaveAmbulance() const;
  bool HaveRobot() const;
  bool HaveRedirectingArrow() const;
  Vector2Int Size() const { return size; }
  int ObstaclesCount() const { return int(obstacles.size()); }

  // index must be below ObstaclesCount().
  const ObstacleData& GetObstacle(int index) const;
  // A new list of the car placements whose kind has that index, in authored order.
  std::vector<MovableObjectData> GetMovableObjWithIndex(int index) const;
};

// Both limits are real (neither 99 nor 9999); analytics report such levels apart.
bool IsSpecialLevel(const Level& level);

}  // namespace gridlot
