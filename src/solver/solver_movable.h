#pragma once
// The solver's view of one car in one state: its placement record (which never changes and
// names the car), the anchor cell where it stands now, its heading and the cells it covers.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "solver/direction.h"
#include "solver/grid_geometry.h"
#include "solver/name_code.h"
#include "solver/solver_snapshot.h"

namespace gridlot {

class State;

// The car's placement record as the solver copies it from the live car.
struct SolverPlacement {
  Vector2Int position;  // placement cell: the car's identity in every state of a solve
  int angle = 0;        // as authored
  Vector2Int size;      // the kind's (width, length)
};

class SolverMovable {
 public:
  SolverPlacement data;
  Vector2Int position;  // anchor cell in this state
  int angle = 0;        // placement angle, normalised
  Footprint marked;     // the footprint at `position`, as of the last remark
  NameCode name = 0;    // stands for ID() within its solve

  // From a live car: its placement record, and the anchor cell read back from where it stands
  // (world centre minus placement offset, less the angle correction, rounded half to even).
  void GetData(const SolverCarSnapshot& car, int gridHeight);
  void RemarkWhenChangedPosition() { marked = Footprint(position, angle, data.size); }

  // The leading line of the footprint anchored at `anchor` (not `position`) driven in `direction`.
  std::vector<Vector2Int> GetMarkPosInfront(Direction direction, Vector2Int anchor) const;
  CellRun LeadingLineAt(Direction direction, Vector2Int anchor) const {
    return LeadingLine(angle, data.size, direction, anchor);
  }

  // Marks `state`, walks this car's lane in `direction` and classifies what stands in it.
  // `blockedPositions`: the occupied lane cells in lane order; `blockedCarIDs`: the names met
  // in the lane (cars, obstacles, raised bollards), first occurrence kept, own name removed.
  CarCheckMoveResult CheckCanSolve(std::vector<Vector2Int>& blockedPositions, std::vector<NameCode>& blockedCarIDs,
                                   Direction direction, State& state) const;

  // "M_(x, y)" with the placement cell.
  std::string ID() const;
};

}  // namespace gridlot
