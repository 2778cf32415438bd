// The replay stage of `gridlot check`: one large level played in the game, and all shipped
// content on 1 and 2 worker processes (the target: under 10 minutes on two cores). Run it on the
// cores to measure: taskset -c 0,1 replay_check_benchmark
#include <benchmark/benchmark.h>

#include <cstdio>

#include "content/content.h"
#include "content/content_loader.h"
#include "main/plan_playback.h"
#include "main/replay_check.h"
#include "platform/services/log.h"
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"
#include "scenes/headless_play.h"
#include "solver/full_solver.h"

namespace gridlot {
namespace {

// Loads the content on first use and shares it between the benchmarks. A failed load is kept as
// null, so the error is printed once and each caller has to check.
const std::shared_ptr<const Content>& Shipped() {
  static const std::shared_ptr<const Content> content = [] {
    ContentLoadResult loaded = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
    if (!loaded) std::fprintf(stderr, "%s\n", loaded.ErrorMessage().c_str());
    return loaded ? loaded.Value() : nullptr;
  }();
  return content;
}

// The shipped level with the most cars.
const Level* Largest(const Content& content) {
  const Level* largest = nullptr;
  for (const Level* level : content.levelDatabase.levels) {
    // The strict comparison keeps the earlier level on a tie.
    if (!largest || level->movableObjects.size() > largest->movableObjects.size()) largest = level;
  }
  return largest;
}

void BM_ReplayLargestLevel(benchmark::State& state) {
  const std::shared_ptr<const Content>& content = Shipped();
  if (!content) return state.SkipWithError("the shipped content does not load");
  const Level& level = *Largest(*content);
  Result<Puzzle> puzzle = Puzzle::FromLevel(level, 0);
  // Solved once outside the loop, so the timing covers the replay and not the search.
  const FullSolveResult solution = SolveFully(puzzle.Value());
  Log::SetMinimumLevel(LogLevel::Error);
  int swipes = 0;
  for (auto _ : state) {
    // A new store for each iteration keeps progress saved by one replay from reaching the next.
    MemoryPreferencesStore preferences;
    DataManager::UseServices({&preferences, {}, {}});
    {
      // The inner scope ends the play before ClearStatics runs, and ClearStatics in turn runs
      // before the store that DataManager points to is destroyed.
      HeadlessPlay play(content);
      play.withScreens = true;
      play.Boot(level);
      play.StartPlay();
      const PlaybackReport report = PlayPlan(play, puzzle.Value(), solution.plan);
      // This only marks the run as failed. The rest of the body still runs, so the statics are
      // cleared before the loop stops.
      if (!report.Won()) state.SkipWithError(report.FailureText().c_str());
      swipes = report.swipesPlayed;
    }
    DataManager::ClearStatics();
  }
  state.SetLabel(level.name);
  state.counters["swipes"] = swipes;
}
BENCHMARK(BM_ReplayLargestLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReplayAllShippedContent(benchmark::State& state) {
  const std::shared_ptr<const Content>& content = Shipped();
  if (!content) return state.SkipWithError("the shipped content does not load");
  ReplayCheckOptions options;
  options.workers = int(state.range(0));
  ReplayCheckReport report;
  for (auto _ : state) report = RunReplayCheck(content, options);
  // Only the first error is shown, though the report may hold several.
  if (!report.errors.empty()) state.SkipWithError(report.errors.front().c_str());
  state.counters["levels"] = report.levels;
  state.counters["won"] = report.won;
}
// One iteration replays everything, so it is not repeated. Wall time is needed because the work
// happens in worker processes, whose CPU time this thread's clock does not include.
BENCHMARK(BM_ReplayAllShippedContent)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace gridlot

BENCHMARK_MAIN();
