#pragma once
// What the hint solver reads from the running level, as plain values: the live cars (placement
// record, where they stand now, their flags), the level's obstacle placements, its size and the
// turn counter. From the live field, per MovableController m of the spawner's list:
//   {m.Data.position, m.Data.angle, m.Data.MovableObject()->Size(), m's world position,
//    m.offset, m.IsFinishing, m.solved, m.isMoving}
// and SnapshotObstacles(current level); `gridlot hint` uses SnapshotFromLevel.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/services/result.h"

namespace gridlot {

struct SolverCarSnapshot {
  Vector2Int placementPosition;  // Data.position: names the car in every state of a solve
  int placementAngle = 0;        // Data.angle, as authored (−90 allowed)
  Vector2Int size;               // the kind's (width, length)
  Vector3 worldPosition;         // the car's centre now
  Vector3 offset;                // placement offset R(angle)·(w, 0, −l)/2
  bool isFinishing = false;
  bool solved = false;
  bool isMoving = false;
};

struct SolverObstacleSnapshot {
  std::string kindName;  // the obstacle kind asset's name, e.g. "BollardGreen_3x1"
  Vector2Int position;   // placement cell
  int angle = 0;         // as authored
  Vector2Int size;       // the kind's (width, length)
};

struct SolverSnapshot {
  Vector2Int levelSize{15, 15};
  int turn = 0;                                   // moves made in the level so far
  std::vector<SolverCarSnapshot> cars;            // the spawner's live list, in its order
  std::vector<SolverObstacleSnapshot> obstacles;  // the level's placements, in authored order
};

// A car standing where the spawner placed it (Grid::Place) on a grid `gridHeight` rows tall.
SolverCarSnapshot CarAtPlacement(Vector2Int position, int angle, Vector2Int size, int gridHeight);

// Content the solver's model cannot represent: a grid that is empty or absurdly large, an
// angle other than 0, ±90, ±180, ±270, a car kind smaller than one cell, a position that is not
// a finite number, an obstacle reaching outside the grid. The error names the object.
Status CheckSolverSnapshot(const SolverSnapshot& snapshot);

}  // namespace gridlot
