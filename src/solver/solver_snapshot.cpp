/*
 * Builds car snapshots from placements and vets a whole snapshot before a solve uses it.
 * TakeFirstState calls CheckSolverSnapshot first, so the later conversion to cells can rely on the
 * angles, sizes and number ranges accepted here. The check stops at the first failure, going from
 * grid to counts, obstacles and cars.
 */
#include "solver/solver_snapshot.h"

#include <cmath>
#include <string>

#include "content/grid.h"
#include "solver/grid_geometry.h"
#include "solver/solver_obstacle.h"

namespace gridlot {

SolverCarSnapshot CarAtPlacement(Vector2Int position, int angle, Vector2Int size, int gridHeight) {
  SolverCarSnapshot car;
  car.placementPosition = position;
  car.placementAngle = angle;
  car.size = size;
  // Offset and position must come from the same placement, since SolverMovable::GetData subtracts
  // one from the other to recover the anchor cell.
  const Grid::WorldPlacement placed = Grid::Place(position, angle, size, gridHeight);
  car.offset = placed.offset;
  car.worldPosition = placed.position;
  return car;
}

namespace {

// Far enough for any grid, near enough that rounding to an int is defined.
bool Representable(Vector3 value) {
  constexpr float limit = 1e6f;
  // Only x and z are tested because GetData reads no y.
  return std::isfinite(value.x) && std::isfinite(value.z) && std::fabs(value.x) < limit && std::fabs(value.z) < limit;
}

std::string Describe(const char* what, size_t index, Vector2Int position, int angle) {
  return std::string(what) + " " + std::to_string(index) + " at " + FormatCell(position) + " angle " +
         std::to_string(angle);
}

}  // namespace

Status CheckSolverSnapshot(const SolverSnapshot& snapshot) {
  const Vector2Int grid = snapshot.levelSize;
  // The limit is 1,048,576 cells: 1024 x 1024 passes, 1024 x 1025 fails. The product is taken in
  // 64 bits so that large sides cannot overflow an int.
  constexpr int64_t maximumCells = int64_t(1) << 20;
  if (grid.x < 1 || grid.y < 1 || int64_t(grid.x) * grid.y > maximumCells) {
    return Failure{"level size " + FormatCell(grid) + " is not a grid the solver can hold"};
  }
  if (snapshot.cars.size() + snapshot.obstacles.size() >= 0xFFFF) {
    return Failure{"too many cars and obstacles for the solver (" +
                   std::to_string(snapshot.cars.size() + snapshot.obstacles.size()) + ")"};
  }
  for (size_t index = 0; index < snapshot.obstacles.size(); ++index) {
    const SolverObstacleSnapshot& placement = snapshot.obstacles[index];
    const std::string name = Describe("obstacle", index, placement.position, placement.angle) + " (" +
                             placement.kindName + ")";
    // Checked before GetData, which normalises the angle and builds the footprint from it.
    if (!Grid::IsAcceptedAngle(placement.angle)) return Failure{name + ": the angle is none of 0, ±90, ±180, ±270"};
    SolverObstacle obstacle;
    obstacle.GetData(placement);
    // A plain bollard has an empty footprint, so this loop accepts it at any position.
    for (Vector2Int cell : obstacle.marked) {
      if (!InsideGrid(cell, grid)) {
        return Failure{name + " reaches outside the " + std::to_string(grid.x) + " x " + std::to_string(grid.y) +
                       " grid at " + FormatCell(cell)};
      }
    }
  }
  for (size_t index = 0; index < snapshot.cars.size(); ++index) {
    const SolverCarSnapshot& car = snapshot.cars[index];
    // TakeFirstState skips by the same three flags; keep both tests in step, or a car could enter
    // the model unchecked.
    if (car.isFinishing || car.solved || car.isMoving) continue;  // not taken
    const std::string name = Describe("car", index, car.placementPosition, car.placementAngle);
    if (!Grid::IsAcceptedAngle(car.placementAngle)) return Failure{name + ": the angle is none of 0, ±90, ±180, ±270"};
    if (car.size.x < 1 || car.size.y < 1) return Failure{name + ": the kind size " + FormatCell(car.size) + " is empty"};
    if (!Representable(car.worldPosition) || !Representable(car.offset)) {
      return Failure{name + ": the world position is not a usable number"};
    }
  }
  return Status::Ok();
}

}  // namespace gridlot
