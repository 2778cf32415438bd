// RealSolve on crowded 15 × 15 lots where no single swipe frees a car, and on the largest
// shipped level (by car count).
#include <benchmark/benchmark.h>


#include <memory>
#include <optional>
#include <string>

#include "content/content_loader.h"
#include "crowded_lot.h"
#include "platform/services/main_thread_queue.h"
#include "solver/level_snapshot.h"
#include "solver/solver2.h"

namespace gridlot::bench {
namespace {

// The first lot from `seed` on with 40+ cars that no single swipe clears, walled further until
// no plan of up to three swipes is left: the search then walks every car and plan.
CrowdedLot NoPlanLot(uint32_t seed) {
  for (; seed < 100; ++seed) {
    CrowdedLot lot = BuildCrowdedLot(seed, 48);
    if (lot.oneMoveFrees || lot.snapshot.cars.size() < 40) continue;
    lot = WithoutAnyPlan(std::move(lot));
    if (!lot.snapshot.cars.empty()) return lot;
  }
  return {};
}

// A 56-car lot (seed 43) that no single swipe clears and whose hint, found late in the search,
// was the slowest of the first 400 seeds when they were tried.
CrowdedLot SlowLotWithPlan() {
  CrowdedLot lot = BuildCrowdedLot(43, 56);
  if (lot.oneMoveFrees || lot.snapshot.cars.size() < 40 || !FindHint(lot.snapshot)) return {};
  return lot;
}

int Bollards(const SolverSnapshot& snapshot) {
  int count = 0;
  for (const SolverObstacleSnapshot& obstacle : snapshot.obstacles) count += obstacle.kindName.rfind("Bollard", 0) == 0;
  return count;
}

void RunRealSolve(benchmark::State& state, const SolverSnapshot& snapshot) {
  Solver2 solver;
  solver.GetState(snapshot);
  if (solver.openStates.empty()) {
    state.SkipWithError("the snapshot could not be taken");
    return;
  }
  for (auto _ : state) {
    solver.RealSolve();
    MainThreadQueue::Instance().Clear();  // drop the posted answer
  }
  state.counters["cars"] = static_cast<double>(solver.movableCount);
  state.counters["obstacles"] = static_cast<double>(snapshot.obstacles.size());
  state.counters["bollards"] = static_cast<double>(Bollards(snapshot));
}

void BM_RealSolve_CrowdedLot_NoPlan(benchmark::State& state) {
  static const CrowdedLot lot = NoPlanLot(1);
  if (lot.snapshot.cars.empty()) return state.SkipWithError("no crowded lot without a plan was found");
  RunRealSolve(state, lot.snapshot);
}
BENCHMARK(BM_RealSolve_CrowdedLot_NoPlan)->Unit(benchmark::kMicrosecond);

void BM_RealSolve_CrowdedLot_SlowWithPlan(benchmark::State& state) {
  static const CrowdedLot lot = SlowLotWithPlan();
  if (lot.snapshot.cars.empty()) return state.SkipWithError("no crowded lot with a plan was found");
  RunRealSolve(state, lot.snapshot);
}
BENCHMARK(BM_RealSolve_CrowdedLot_SlowWithPlan)->Unit(benchmark::kMicrosecond);

// Snapshot to first state, search and the posted answer, as one hint request costs.
void BM_SolveOnThisThread_CrowdedLot_NoPlan(benchmark::State& state) {
  static const CrowdedLot lot = NoPlanLot(1);
  if (lot.snapshot.cars.empty()) return state.SkipWithError("no crowded lot without a plan was found");
  Solver2 solver;
  solver.hooks().takeSnapshot = [] { return lot.snapshot; };
  for (auto _ : state) {
    solver.SolveOnThisThread();
    MainThreadQueue::Instance().RunPending();
  }
}
BENCHMARK(BM_SolveOnThisThread_CrowdedLot_NoPlan)->Unit(benchmark::kMicrosecond);

// The shipped level with the most cars (then the largest grid), turn 0.
std::optional<SolverSnapshot> LargestShippedLevel(std::string& name) {
  const ContentLoadResult loaded = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
  if (!loaded) return std::nullopt;
  const Level* largest = nullptr;
  for (const std::unique_ptr<Level>& level : loaded.Value()->levelDatabase.ownedLevels) {
    const auto key = [](const Level& l) { return std::pair(l.movableObjects.size(), l.size.x * l.size.y); };
    if (!largest || key(*level) > key(*largest)) largest = level.get();
  }
  if (!largest) return std::nullopt;
  name = largest->name;
  return SnapshotFromLevel(*largest, 0);
}

void BM_RealSolve_LargestShippedLevel(benchmark::State& state) {
  static std::string name;
  static const std::optional<SolverSnapshot> snapshot = LargestShippedLevel(name);
  if (!snapshot) return state.SkipWithError("no shipped level could be loaded");
  state.SetLabel(name);
  RunRealSolve(state, *snapshot);
}
BENCHMARK(BM_RealSolve_LargestShippedLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gridlot::bench

BENCHMARK_MAIN();
