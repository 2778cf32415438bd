#pragma once
// One simulated tap: the car as it stands after the move (as it stood before, for a car that
// left the grid) and the direction it was driven in. Handed to the hint marker as the hint.
#include "solver/direction.h"
#include "solver/solver_movable.h"

namespace gridlot {

struct SolverAction {
  SolverMovable movable;
  Direction direction = Direction::left;
};

}  // namespace gridlot
