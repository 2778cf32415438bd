#pragma once
// The solver's snapshot of an authored level: every car standing at its placement, none moving
// or leaving, the level's obstacles, and `turn` moves already made (`gridlot hint`, tools).
#include <vector>

#include "content/level.h"
#include "solver/solver_snapshot.h"

namespace gridlot {

SolverSnapshot SnapshotFromLevel(const Level& level, int turn);
// The level's obstacle placements as the solver reads them (also the live field's obstacles:
// robots are taken at their authored cells).
std::vector<SolverObstacleSnapshot> SnapshotObstacles(const Level& level);

}  // namespace gridlot
