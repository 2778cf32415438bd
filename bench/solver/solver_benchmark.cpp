// RealSolve on a crowded 15 × 15 lot where no single swipe frees a car, and on the largest
// shipped level (by car count) when the assets hold levels.
#include <benchmark/benchmark.h>

#include <chrono>

#include "crowded_lot.h"
#include "platform/services/main_thread_queue.h"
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

// Of the random lots with 40+ cars that no single swipe clears, the one whose hint takes the
// longest to find.
CrowdedLot SlowestLotWithPlan() {
  CrowdedLot slowest;
  double slowestSeconds = -1;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    CrowdedLot lot = BuildCrowdedLot(seed, 56);
    if (lot.oneMoveFrees || lot.snapshot.cars.size() < 40 || !FindHint(lot.snapshot)) continue;
    const auto start = std::chrono::steady_clock::now();
    for (int repeat = 0; repeat < 10; ++repeat) FindHint(lot.snapshot);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds > slowestSeconds) {
      slowestSeconds = seconds;
      slowest = lot;
    }
  }
  return slowest;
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

void BM_RealSolve_CrowdedLot_SlowestWithPlan(benchmark::State& state) {
  static const CrowdedLot lot = SlowestLotWithPlan();
  if (lot.snapshot.cars.empty()) return state.SkipWithError("no crowded lot with a plan was found");
  RunRealSolve(state, lot.snapshot);
}
BENCHMARK(BM_RealSolve_CrowdedLot_SlowestWithPlan)->Unit(benchmark::kMicrosecond);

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

}  // namespace
}  // namespace gridlot::bench

BENCHMARK_MAIN();
