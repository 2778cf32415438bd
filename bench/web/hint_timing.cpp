// The hint search as one request costs it (snapshot to first state, search, the posted answer),
// on the largest shipped level and on the crowded lot with no plan (every car and plan walked),
// timed with the steady clock. The same source is built natively and for the browser (run with
// node), so the two figures come from one program: bench/web/web_vs_native.py runs both.
//
//   hint_timing ASSETS_DIR
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/content_loader.h"
#include "crowded_lot.h"
#include "platform/services/main_thread_queue.h"
#include "solver/level_snapshot.h"
#include "solver/solver2.h"

namespace gridlot::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Median microseconds of one hint request over `rounds`.
double TimeHint(const SolverSnapshot& snapshot, int rounds) {
  Solver2 solver;
  solver.hooks().takeSnapshot = [&] { return snapshot; };
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    const Clock::time_point start = Clock::now();
    solver.SolveOnThisThread();
    MainThreadQueue::Instance().RunPending();
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

int Run(const char* assets) {
  const ContentLoadResult loaded = ContentLoader::LoadAll(assets);
  if (!loaded) {
    std::fprintf(stderr, "hint_timing: %s\n", loaded.ErrorMessage().c_str());
    return 1;
  }
  const Level* largest = nullptr;
  for (const std::unique_ptr<Level>& level : loaded.Value()->levelDatabase.ownedLevels) {
    const auto key = [](const Level& l) { return std::pair(l.movableObjects.size(), l.size.x * l.size.y); };
    if (!largest || key(*level) > key(*largest)) largest = level.get();
  }
  if (!largest) {
    std::fprintf(stderr, "hint_timing: no levels in %s\n", assets);
    return 1;
  }
  std::printf("{\"largestLevel\": \"%s\", \"largestLevelMicroseconds\": %.1f", largest->name.c_str(),
              TimeHint(SnapshotFromLevel(*largest, 0), 201));
  CrowdedLot lot;
  for (uint32_t seed = 1; seed < 100 && lot.snapshot.cars.empty(); ++seed) {
    CrowdedLot built = BuildCrowdedLot(seed, 48);
    if (built.oneMoveFrees || built.snapshot.cars.size() < 40) continue;
    lot = WithoutAnyPlan(std::move(built));
  }
  if (!lot.snapshot.cars.empty()) std::printf(", \"crowdedNoPlanMicroseconds\": %.1f", TimeHint(lot.snapshot, 101));
  std::printf("}\n");
  return 0;
}

}  // namespace
}  // namespace gridlot::bench

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hint_timing ASSETS_DIR\n");
    return 2;
  }
  return gridlot::bench::Run(argv[1]);
}
