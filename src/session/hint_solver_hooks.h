#pragma once
// What the hint solver reads from and does in the running game: the snapshot of the live field
// (cars as they stand, the level's obstacles, the turn), and the answer's effects on the
// thinking toast, the hint stock, the game controller's count, the touch input and the marker.
#include "solver/solver_snapshot.h"

namespace gridlot {

class Solver2;

// The spawner's live cars, the current level's obstacles and size, the game controller's turn.
SolverSnapshot SnapshotOfLiveField();

void InstallHintSolverHooks(Solver2& solver);

}  // namespace gridlot
