/*
 * Copies a level's placements into the solver's lists, cars first and then obstacles. A placement
 * without a kind is logged and dropped, so an index into either list need not match the index in
 * the level.
 */
#include "solver/level_snapshot.h"

#include "content/grid.h"
#include "platform/services/log.h"

namespace gridlot {

SolverSnapshot SnapshotFromLevel(const Level& level, int turn) {
  SolverSnapshot snapshot;
  snapshot.levelSize = level.Size();
  snapshot.turn = turn;
  for (const MovableObjectData& placement : level.MovableObjects()) {
    // The size is read through the kind below, so this check has to come first.
    if (!placement.MovableObject()) {
      Log::Warning("SnapshotFromLevel: {}: a car placement without a kind is left out", level.name);
      continue;
    }
    snapshot.cars.push_back(
        CarAtPlacement(placement.Position(), placement.Angle(), placement.MovableObject()->Size(), level.Size().y));
  }
  snapshot.obstacles = SnapshotObstacles(level);
  return snapshot;
}

std::vector<SolverObstacleSnapshot> SnapshotObstacles(const Level& level) {
  std::vector<SolverObstacleSnapshot> obstacles;
  // Room for all placements; a dropped one only leaves spare capacity.
  obstacles.reserve(level.ObstacleDatas().size());
  for (const ObstacleData& placement : level.ObstacleDatas()) {
    if (!placement.Obstacle()) {
      Log::Warning("SnapshotObstacles: {}: an obstacle placement without a kind is left out", level.name);
      continue;
    }
    obstacles.push_back({placement.Obstacle()->name, placement.Position(), placement.Angle(), placement.Obstacle()->Size()});
  }
  return obstacles;
}

}  // namespace gridlot
