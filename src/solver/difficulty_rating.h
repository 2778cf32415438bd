#pragma once
// How hard a proven level is: its optimum, the swipes of it that free no car, how many cars
// cannot leave at the start, how many choices the player has along the way, and how deep the
// chain of cars waiting for other cars runs. `score` folds them into one number for ordering.
#include <string>
#include <vector>

#include "solver/full_solver.h"
#include "solver/puzzle.h"

namespace gridlot {

struct DifficultyRating {
  int optimalSwipes = 0;
  int carCount = 0;
  int extraSwipes = 0;      // optimal swipes that free no car (repositioning, bollard taps)
  int blockedAtStart = 0;   // cars that no single swipe frees at the start
  double branching = 0;     // mean number of legal swipes over the plan's states
  int waitingDepth = 0;     // longest chain of cars waiting for one another, along the plan
  double score = 0;

  std::string Summary() const;  // "optimal 12 (2 extra), 7/10 blocked, branching 9.5, depth 4, score 23.1"
};

// `plan` must be a solved plan of `puzzle`.
DifficultyRating RateLevel(const Puzzle& puzzle, const FullSolveResult& solved);

}  // namespace gridlot
