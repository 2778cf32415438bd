// The full solver on the shipped content: the level whose proof stores the most states (the
// hardest to prove), the one that expands the most (the slowest), the largest lot, and every
// shipped level one after the other.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "solver/full_solver.h"
#include "solver/puzzle.h"

namespace gridlot::bench {
namespace {

// The three size_t fields are indices into puzzles, not into the level database. They are 0 for an
// empty list too, so check puzzles.empty() before using them.
struct ShippedPuzzles {
  std::shared_ptr<const Content> content;
  std::vector<Puzzle> puzzles;
  size_t hardest = 0;  // most states stored
  size_t slowest = 0;  // most states expanded
  size_t largest = 0;  // most cars
};

const ShippedPuzzles& Shipped() {
  // The first caller pays for loading and solving every level once. The benchmarks call this
  // before their timed loops, so that cost stays out of the results.
  static const ShippedPuzzles shipped = [] {
    ShippedPuzzles loaded;
    ContentLoadResult result = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
    // A failed load yields an empty list, which each benchmark turns into a skip.
    if (!result) return loaded;
    loaded.content = result.Value();
    size_t mostStates = 0, mostExpanded = 0;
    for (const auto& level : loaded.content->levelDatabase.ownedLevels) {
      Result<Puzzle> puzzle = Puzzle::FromLevel(*level, 0);
      // Levels that do not convert are left out, so positions here can differ from those in
      // ownedLevels.
      if (!puzzle) continue;
      const FullSolveResult solved = SolveFully(puzzle.Value());
      // The comparison is strict, so the earliest level wins a tie. The current puzzle is not
      // stored yet, so puzzles.size() is the index it is about to get: with two stored, a new
      // maximum records 2.
      if (solved.statesStored > mostStates) {
        mostStates = solved.statesStored;
        loaded.hardest = loaded.puzzles.size();
      }
      if (solved.statesExpanded > mostExpanded) {
        mostExpanded = solved.statesExpanded;
        loaded.slowest = loaded.puzzles.size();
      }
      // No separate maximum is kept; the current largest is looked up by index, with 0 standing in
      // while the list is empty.
      if (puzzle.Value().cars.size() > (loaded.puzzles.empty() ? 0 : loaded.puzzles[loaded.largest].cars.size()))
        loaded.largest = loaded.puzzles.size();
      // Moving the puzzle out comes last because the solve and the car count above still read it.
      loaded.puzzles.push_back(std::move(puzzle).Value());
    }
    return loaded;
  }();
  return shipped;
}

void SolveOne(benchmark::State& state, const Puzzle& puzzle) {
  // Declared outside the loop so that the last solve's figures are there for the check and the
  // counters.
  FullSolveResult result;
  for (auto _ : state) {
    result = SolveFully(puzzle);
    benchmark::DoNotOptimize(result.swipes);
  }
  if (result.solvable != Solvability::Solvable) state.SkipWithError("not proven solvable");
  state.SetLabel(puzzle.name);
  state.counters["cars"] = double(puzzle.cars.size());
  state.counters["swipes"] = result.swipes;
  // State counts describe a single solve, while the rate below covers the whole run: 10,000 states
  // over 20 iterations in 2 s give 100,000 per second.
  state.counters["states"] = double(result.statesStored);
  state.counters["expanded"] = double(result.statesExpanded);
  // Stored states per second of one core, over every solve of the run.
  state.counters["states_per_second"] =
      benchmark::Counter(double(result.statesStored) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_HardestShippedLevel(benchmark::State& state) {
  const ShippedPuzzles& shipped = Shipped();
  if (shipped.puzzles.empty()) return state.SkipWithError("the shipped content did not load");
  SolveOne(state, shipped.puzzles[shipped.hardest]);
}
BENCHMARK(BM_HardestShippedLevel)->Unit(benchmark::kMillisecond);

void BM_SlowestShippedLevel(benchmark::State& state) {
  const ShippedPuzzles& shipped = Shipped();
  if (shipped.puzzles.empty()) return state.SkipWithError("the shipped content did not load");
  SolveOne(state, shipped.puzzles[shipped.slowest]);
}
BENCHMARK(BM_SlowestShippedLevel)->Unit(benchmark::kMillisecond);

void BM_LargestShippedLevel(benchmark::State& state) {
  const ShippedPuzzles& shipped = Shipped();
  if (shipped.puzzles.empty()) return state.SkipWithError("the shipped content did not load");
  SolveOne(state, shipped.puzzles[shipped.largest]);
}
BENCHMARK(BM_LargestShippedLevel)->Unit(benchmark::kMillisecond);

// Every shipped level proven in turn on one thread.
void BM_AllShippedLevels(benchmark::State& state) {
  const ShippedPuzzles& shipped = Shipped();
  if (shipped.puzzles.empty()) return state.SkipWithError("the shipped content did not load");
  size_t proven = 0;
  for (auto _ : state) {
    // Reset for each pass; otherwise three passes would count every level three times and the
    // check below would fail.
    proven = 0;
    for (const Puzzle& puzzle : shipped.puzzles) proven += SolveFully(puzzle).solvable == Solvability::Solvable;
  }
  // Loading keeps puzzles whatever their verdict, so a single unproven one makes this case report
  // an error.
  if (proven != shipped.puzzles.size()) state.SkipWithError("a shipped level was not proven");
  state.counters["levels"] = double(shipped.puzzles.size());
}
// A fixed count of three passes replaces the library's own search for an iteration count.
BENCHMARK(BM_AllShippedLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace gridlot::bench

BENCHMARK_MAIN();
