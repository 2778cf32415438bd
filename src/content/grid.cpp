/*
 * Turns grid placements into world positions, turns world positions back into cells, and lists the
 * cells a footprint covers. Place adds the cell's corner, the rotated half-size and a per-heading
 * correction; WorldToGrid undoes those same steps, so both must share one correction table. The
 * overloads for cars and obstacles only unpack the placement and its kind's size.
 */
#include "content/grid.h"

#include <cassert>

#include "content/movable_object_data.h"
#include "content/obstacle_data.h"

namespace gridlot::Grid {

bool IsAcceptedAngle(int angle) {
  switch (angle) {
    case 0: case 90: case 180: case 270: case -90: case -180: case -270: return true;
    default: return false;
  }
}

int NormalizedAngle(int angle) {
  switch (angle) {
    case -90: return 270;
    case -180: return 180;
    case -270: return 90;
    default: return angle;
  }
}

Quaternion PlacementRotation(int angle) { return Quaternion::Euler(0.0f, float(angle), 0.0f); }

Vector3 PlacementOffset(int angle, Vector2Int kind_size) {
  return PlacementRotation(angle) * Vector3(float(kind_size.x), 0.0f, -float(kind_size.y)) / 2.0f;
}

// CellCorner gives a cell's north-west corner, but the front-left corner of a turned object lies
// on another corner of that cell: north-east at 90, south-east at 180, south-west at 270. The
// correction moves the anchor there.
Vector3 PlacementCorrection(int angle) {
  switch (angle) {
    case 90: case -270: return {1, 0, 0};
    case 180: case -180: return {1, 0, -1};
    case 270: case -90: return {0, 0, -1};
    default: return {0, 0, 0};
  }
}

Vector3 CellCorner(Vector2Int cell, int grid_height) {
  return {float(cell.x), 0.0f, float(grid_height - cell.y)};
}

WorldPlacement Place(Vector2Int cell, int angle, Vector2Int kind_size, int grid_height) {
  WorldPlacement placement;
  placement.rotation = PlacementRotation(angle);
  placement.offset = PlacementOffset(angle, kind_size);
  // Size (1, 2) at cell (5, 3), angle 90, height 10: corner (5, 0, 7) + offset (-1, 0, -0.5) +
  // correction (1, 0, 0) gives centre (5, 0, 6.5).
  placement.position = CellCorner(cell, grid_height) + placement.offset + PlacementCorrection(angle);
  return placement;
}

WorldPlacement Place(const MovableObjectData& placement, int grid_height) {
  assert(placement.movableObject != nullptr && "Grid::Place: a car placement without a kind");
  return Place(placement.position, placement.angle, placement.movableObject->size, grid_height);
}

WorldPlacement Place(const ObstacleData& placement, int grid_height) {
  assert(placement.obstacle != nullptr && "Grid::Place: an obstacle placement without a kind");
  return Place(placement.position, placement.angle, placement.obstacle->size, grid_height);
}

// `offset` must be the one Place returned for the same angle and size. Centre (5, 0, 6.5) with
// offset (-1, 0, -0.5) at 90 and height 10 gives corner (5, 0, 7), hence cell (5, 3).
Vector2Int WorldToGrid(Vector3 centre, Vector3 offset, int angle, int grid_height) {
  Vector3 corner = centre - offset - PlacementCorrection(angle);
  return {Mathf::RoundToInt(corner.x), Mathf::RoundToInt(float(grid_height) - corner.z)};
}

std::vector<Vector2Int> CoveredCells(Vector2Int cell, int angle, Vector2Int kind_size) {
  const int w = kind_size.x, l = kind_size.y;
  std::vector<Vector2Int> cells;
  // Must come before reserve, where a negative size cast to size_t could ask for an enormous
  // capacity.
  if (w <= 0 || l <= 0) return cells;
  cells.reserve(size_t(w) * size_t(l));
  // In each case the outer loop runs from the object's left to its right and the inner one from
  // front to rear, so the placement's own cell comes first. Cells are not clipped to the grid and
  // may be negative.
  switch (NormalizedAngle(angle)) {
    case 0:
      for (int x = cell.x; x <= cell.x + w - 1; ++x)
        for (int y = cell.y; y <= cell.y + l - 1; ++y) cells.push_back({x, y});
      break;
    case 90:
      for (int y = cell.y; y <= cell.y + w - 1; ++y)
        for (int x = cell.x; x >= cell.x - l + 1; --x) cells.push_back({x, y});
      break;
    case 180:
      for (int x = cell.x; x >= cell.x - w + 1; --x)
        for (int y = cell.y; y >= cell.y - l + 1; --y) cells.push_back({x, y});
      break;
    case 270:
      for (int y = cell.y; y >= cell.y - w + 1; --y)
        for (int x = cell.x; x <= cell.x + l - 1; ++x) cells.push_back({x, y});
      break;
    default:
      break;
  }
  return cells;
}

std::vector<Vector2Int> CoveredCells(const MovableObjectData& placement) {
  assert(placement.movableObject != nullptr && "Grid::CoveredCells: a car placement without a kind");
  return CoveredCells(placement.position, placement.angle, placement.movableObject->size);
}

std::vector<Vector2Int> CoveredCells(const ObstacleData& placement) {
  assert(placement.obstacle != nullptr && "Grid::CoveredCells: an obstacle placement without a kind");
  return CoveredCells(placement.position, placement.angle, placement.obstacle->size);
}

}  // namespace gridlot::Grid
