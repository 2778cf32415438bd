#pragma once
// The full solver: the fewest swipes that reach a level's goal (empty lot, VIP car out, or the
// required number of cars of the goal kind out) in the puzzle model of `Puzzle`, by A* over
// compact states (one byte per car, plus the turn modulo 4 when the level has red/green
// bollards) with a visited table. The estimate counts one swipe per car the goal still needs,
// plus the swipes that free no car which exit-only play proves necessary (ExitClosure). A
// state whose exit-only play reaches the goal within the best estimate in the open list ends
// the search at once: on lots that can be cleared car by car it proves the optimum without
// searching. When more states than the budget would be stored, the answer is "unknown".
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "solver/puzzle.h"

namespace gridlot {

enum class Solvability : int { Solvable = 0, Unsolvable = 1, Unknown = 2 };
std::string_view SolvabilityName(Solvability solvability);  // "true", "false", "unknown"

struct FullSolveOptions {
  size_t stateBudget = 3'000'000;  // states stored before the search gives up
};

struct FullSolveResult {
  Solvability solvable = Solvability::Unknown;
  int swipes = 0;               // optimal, when solvable
  std::vector<PlanStep> plan;   // an optimal plan, when solvable
  std::vector<int> planCars;    // the car index of each step
  size_t statesStored = 0;
  size_t statesExpanded = 0;
  int rootEstimate = 0;         // the lower bound of the first state
  bool provedWithoutSearch = false;  // exit-only play from the first state met the bound
};

FullSolveResult SolveFully(const Puzzle& puzzle, const FullSolveOptions& options = {});

}  // namespace gridlot
