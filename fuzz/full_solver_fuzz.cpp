// The full solver on a parsed level under a small state budget: it ends within the budget, and
// a plan it calls optimal replays to the goal in the puzzle model with exactly its swipe count.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "fuzz_support.h"
#include "solver/full_solver.h"
#include "solver/puzzle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gridlot;
  static const bool quiet = (fuzzing::QuietLog(), true);
  (void)quiet;
  if (size < 1) return 0;
  const int turn = data[0] % 8;
  const std::optional<Level> level =
      fuzzing::ParseFuzzedLevel(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (!level) return 0;
  Result<Puzzle> puzzle = Puzzle::FromLevel(*level, turn);
  if (!puzzle) return 0;
  FullSolveOptions options;
  options.stateBudget = 20'000;
  const FullSolveResult result = SolveFully(puzzle.Value(), options);
  // One expansion may overshoot by the successors of a single state, never more.
  if (result.statesStored > options.stateBudget + puzzle.Value().cars.size() * 4 + 64) {
    std::fprintf(stderr, "stored %zu states over a budget of %zu\n", result.statesStored, options.stateBudget);
    std::abort();
  }
  if (result.solvable != Solvability::Solvable) return 0;
  if (static_cast<int>(result.plan.size()) != result.swipes) std::abort();
  Result<PlanReplay> replay = ReplayPlan(puzzle.Value(), result.plan);
  if (!replay || !replay.Value().reachesGoal || replay.Value().swipes != result.swipes) {
    std::fprintf(stderr, "the optimal plan does not replay to the goal: %s\n",
                 replay ? "it ends short of the goal or with another count" : replay.ErrorMessage().c_str());
    std::abort();
  }
  return 0;
}
