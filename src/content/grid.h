#pragma once
// The grid convention shared by the spawner, cars, obstacles and solver.
//
// Cells (x, y): x counts columns from the west edge, y rows from the north edge. World space:
// x east, z north, y up, one cell per unit; cell (x, y)'s north-west corner is (x, 0, H - y)
// with H the level's row count. A placement's cell is the object's front-left corner seen from
// the object facing its heading; headings 0, 90, 180, 270 face north, east, south, west, and
// -90, -180, -270 mean 270, 180, 90.
#include <optional>
#include <vector>

#include "platform/engine/math.h"

namespace gridlot {

struct MovableObjectData;
struct ObstacleData;

namespace Grid {

// One of 0, 90, 180, 270, -90, -180, -270.
bool IsAcceptedAngle(int angle);
// -90 -> 270, -180 -> 180, -270 -> 90; every other value is returned unchanged.
int NormalizedAngle(int angle);

// Step 1: the heading about the vertical axis, and offset = R * (w, 0, -l) / 2 (the centre
// minus the anchor corner). `kind_size` is (width, length).
Quaternion PlacementRotation(int angle);
Vector3 PlacementOffset(int angle, Vector2Int kind_size);
// Step 3: 0 -> none; 90/-270 -> (1, 0, 0); 180/-180 -> (1, 0, -1); 270/-90 -> (0, 0, -1);
// any other angle -> none.
Vector3 PlacementCorrection(int angle);
// (x, 0, H - y)
Vector3 CellCorner(Vector2Int cell, int grid_height);

struct WorldPlacement {
  Vector3 position;     // the object's centre
  Quaternion rotation;  // its heading
  Vector3 offset;       // centre minus anchor corner, before the correction
};

// The three steps: corner + offset + correction.
WorldPlacement Place(Vector2Int cell, int angle, Vector2Int kind_size, int grid_height);
WorldPlacement Place(const MovableObjectData& placement, int grid_height);
WorldPlacement Place(const ObstacleData& placement, int grid_height);

// The reverse: subtract the offset and the correction, then round x and (H - z) half to even.
Vector2Int WorldToGrid(Vector3 centre, Vector3 offset, int angle, int grid_height);

// The cells covered, in footprint order: at 0 columns x…x+w-1 (outer) by rows y…y+l-1;
// at 90 rows y…y+w-1 by columns x, x-1 … x-l+1; at 180 columns x, x-1 … x-w+1 by rows
// y, y-1 … y-l+1; at 270 rows y, y-1 … y-w+1 by columns x…x+l-1. Other angles cover nothing.
std::vector<Vector2Int> CoveredCells(Vector2Int cell, int angle, Vector2Int kind_size);
std::vector<Vector2Int> CoveredCells(const MovableObjectData& placement);
std::vector<Vector2Int> CoveredCells(const ObstacleData& placement);

inline bool IsInside(Vector2Int cell, Vector2Int grid_size) {
  return cell.x >= 0 && cell.y >= 0 && cell.x < grid_size.x && cell.y < grid_size.y;
}

}  // namespace Grid
}  // namespace gridlot
