/*
 * Rebuilds a car's grid cells from its world position and classifies what stands in its lane.
 * GetData runs first and fills placement, anchor and footprint; the caller then assigns `name`.
 * CheckCanSolve marks the given state, reads the lane from that state's grids and reduces the
 * names it meets to one result. It leaves the car itself unchanged.
 */
#include "solver/solver_movable.h"

#include <algorithm>
#include <cassert>

#include "solver/solver_fault.h"
#include "solver/solver_obstacle.h"
#include "solver/state.h"

namespace gridlot {

void SolverMovable::GetData(const SolverCarSnapshot& car, int gridHeight) {
  data = {car.placementPosition, car.placementAngle, car.size};
  angle = NormaliseSolverAngle(car.placementAngle);
  float gx = car.worldPosition.x - car.offset.x;
  // World z runs against the row number: with height 15, offset.z -0.5 and world z 10.5, gy is
  // -0.5 + 15 - 10.5 = 4.
  float gy = car.offset.z + static_cast<float>(gridHeight) - car.worldPosition.z;
  // Undo the placement correction of the authored angle.
  switch (car.placementAngle) {
    // The switch reads the authored angle, so each pair lists both spellings of one heading. At
    // 180 or -180, (4, 6) becomes (3, 5).
    case 90:
    case -270: gx -= 1; break;
    case 180:
    case -180: gx -= 1; gy -= 1; break;
    case 270:
    case -90: gy -= 1; break;
    default: break;
  }
  position = {Mathf::RoundToInt(gx), Mathf::RoundToInt(gy)};
  // Has to come last, because the footprint is computed from the position, angle and size set
  // above.
  RemarkWhenChangedPosition();
}

std::vector<Vector2Int> SolverMovable::GetMarkPosInfront(Direction direction, Vector2Int anchor) const {
  const CellRun line = LeadingLineAt(direction, anchor);
  std::vector<Vector2Int> cells;
  cells.reserve(std::max(line.count, 0));
  for (int i = 0; i < line.count; ++i) cells.push_back(line[i]);
  return cells;
}

std::string SolverMovable::ID() const { return "M_" + FormatCell(data.position); }

namespace {

// Keeps the first occurrence of each name, in order, and drops `own`.
void RemoveOwnAndRepeated(std::vector<NameCode>& names, NameCode own) {
  // Compacts in place: `kept` never passes `i`, so no unread name is overwritten. With own name 3,
  // {7, 3, 7, 5} becomes {7, 5}.
  size_t kept = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const NameCode name = names[i];
    if (name == own) continue;
    if (std::find(names.begin(), names.begin() + kept, name) != names.begin() + kept) continue;
    names[kept++] = name;
  }
  names.resize(kept);
}

}  // namespace

CarCheckMoveResult SolverMovable::CheckCanSolve(std::vector<Vector2Int>& blockedPositions,
                                                std::vector<NameCode>& blockedCarIDs, Direction direction,
                                                State& state) const {
  state.MarkFromListObjects();
  blockedPositions.clear();
  blockedCarIDs.clear();
  bool greenInLane = false, redInLane = false;  // bollards count here whether up or down
  const Vector2Int grid = state.size();
  const SolveContext& context = state.context();
  CarLane(angle, data.size, direction, position, grid).ForEach([&](Vector2Int cell) {
    // The state's lookups read cells outside the grid as free, so without this throw such a lane
    // could pass as unblocked.
    if (!InsideGrid(cell, grid)) throw SolverFault("the lane of " + ID() + " leaves the grid");
    const NameCode name = state.nameMap(cell);
    if (name != 0) blockedCarIDs.push_back(name);
    if (state.map(cell)) blockedPositions.push_back(cell);
    const NameCode bollard = state.bollardNameMap(cell);
    if (bollard != 0) {
      greenInLane = greenInLane || ContainsGreen(context.Kind(bollard));
      redInLane = redInLane || ContainsRed(context.Kind(bollard));
    }
  });
  // A car covering several lane cells was pushed once per cell; dropping repeats makes `cars`
  // below count distinct cars.
  RemoveOwnAndRepeated(blockedCarIDs, name);

  if (blockedPositions.empty()) return CarCheckMoveResult::NotBlock;
  bool obstacle = false, everyBollard = true, someBollard = false;
  int cars = 0;
  for (NameCode blocker : blockedCarIDs) {
    const NameKind kind = context.Kind(blocker);
    obstacle = obstacle || ContainsO_(kind);
    everyBollard = everyBollard && ContainsBollard(kind);
    someBollard = someBollard || ContainsBollard(kind);
    if (ContainsM(kind)) ++cars;
  }
  if (obstacle) return CarCheckMoveResult::BlockByObstalce;
  if (!redInLane && everyBollard) return CarCheckMoveResult::BlockByOnlyRedGreenBollar;  // every bollard green
  if (!greenInLane && everyBollard) return CarCheckMoveResult::BlockByOnlyRedGreenBollar;  // every bollard red
  // Tested before the car counts, so one car plus a green and a red bollard, even lowered ones,
  // gives BlockByMoreThan2Car.
  if (greenInLane && redInLane) return CarCheckMoveResult::BlockByMoreThan2Car;
  if (cars == 1 && someBollard) return CarCheckMoveResult::BlockByOneCarAndOneBollar;
  if (cars == 1) return CarCheckMoveResult::BlockByOneCar;
  if (cars == 2) return CarCheckMoveResult::BlockByTwoCar;
  assert(cars > 2 && "CheckCanSolve: an occupied lane with no car, obstacle or bollard in it");
  return CarCheckMoveResult::BlockByMoreThan2Car;
}

}  // namespace gridlot
