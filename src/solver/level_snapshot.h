#pragma once
// The solver's snapshot of an authored level: every car standing at its placement, none moving
// or leaving, the level's obstacles, and `turn` moves already made (`gridlot hint`, tools).
#include "content/level.h"
#include "solver/solver_snapshot.h"

namespace gridlot {

SolverSnapshot SnapshotFromLevel(const Level& level, int turn);

}  // namespace gridlot
