#pragma once
// A crowded 15 × 15 lot built in code: cars of three kinds packed at random (fixed seed), a few
// green and red bollard rows, and cones at the lot's edge wherever a car could otherwise drive
// straight out, so that no single move frees a car and the search has to plan.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/services/main_thread_queue.h"
#include "solver/solver2.h"
#include "solver/solver_snapshot.h"
#include "solver/state.h"

namespace gridlot::bench {

class Lcg {
 public:
  explicit Lcg(uint32_t seed) : state_(seed) {}
  uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  int Below(int bound) { return static_cast<int>(Next() % static_cast<uint32_t>(bound)); }

 private:
  uint32_t state_;
};

struct CrowdedLot {
  SolverSnapshot snapshot;
  bool oneMoveFrees = true;  // some car can leave with one swipe
};

inline bool Fits(const std::vector<bool>& taken, Vector2Int grid, const Footprint& cells) {
  if (cells.empty() || !InsideGrid(cells.Min(), grid) || !InsideGrid(cells.Max(), grid)) return false;
  for (Vector2Int cell : cells) {
    if (taken[cell.y * grid.x + cell.x]) return false;
  }
  return true;
}

// Inside the lot, and not already touching the edge that it faces (such a car always leaves).
inline bool InsideAwayFromEdges(Vector2Int grid, const Footprint& cells, bool vertical) {
  const Vector2Int low = cells.Min(), high = cells.Max();
  return vertical ? low.y >= 1 && high.y <= grid.y - 2 : low.x >= 1 && high.x <= grid.x - 2;
}

inline void Take(std::vector<bool>& taken, Vector2Int grid, const Footprint& cells) {
  for (Vector2Int cell : cells) taken[cell.y * grid.x + cell.x] = true;
}

// True when one tap on some car of the snapshot's first state frees it.
inline bool AnyCarLeavesAtOnce(const SolverSnapshot& snapshot) {
  Result<FirstState> first = TakeFirstState(snapshot);
  if (!first) return false;
  State state = std::move(first).Value().state;
  const size_t cars = state.movables().size();
  for (size_t index = 0; index < cars; ++index) {
    const SolverMovable car = state.movables()[index];
    for (const State& next : state.TryMoveMovale(car)) {
      if (next.movables().size() < cars) return true;
    }
  }
  return false;
}

inline CrowdedLot BuildCrowdedLot(uint32_t seed, int wantedCars) {
  const Vector2Int grid{15, 15};
  CrowdedLot lot;
  lot.snapshot.levelSize = grid;
  lot.snapshot.turn = 0;
  std::vector<bool> taken(grid.x * grid.y, false);
  Lcg random(seed);

  const int bollardRows = 4;
  for (int placed = 0, tries = 0; placed < bollardRows && tries < 1000; ++tries) {
    const Vector2Int anchor{random.Below(grid.x), random.Below(grid.y)};
    const int angle = random.Below(2) * 90;
    const Footprint row(anchor, angle, {3, 1});
    if (!Fits(taken, grid, row) || !InsideAwayFromEdges(grid, row, true) || !InsideAwayFromEdges(grid, row, false)) continue;
    Take(taken, grid, Footprint(anchor, angle, {3, 1}));
    lot.snapshot.obstacles.push_back({placed % 2 == 0 ? "BollardGreen_3x1" : "BollardRed_3x1", anchor, angle, {3, 1}});
    ++placed;
  }
  const Vector2Int kinds[] = {{1, 2}, {1, 2}, {1, 2}, {1, 3}, {1, 3}, {2, 3}};
  int cars = 0;
  for (int tries = 0; cars < wantedCars && tries < 20000; ++tries) {
    const Vector2Int size = kinds[random.Below(6)];
    const int angle = random.Below(4) * 90;
    const Vector2Int anchor{random.Below(grid.x), random.Below(grid.y)};
    const Footprint cells(anchor, angle, size);
    if (!Fits(taken, grid, cells) || !InsideAwayFromEdges(grid, cells, angle % 180 == 0)) continue;
    Take(taken, grid, cells);
    lot.snapshot.cars.push_back(CarAtPlacement(anchor, angle, size, grid.y));
    ++cars;
  }
  // Wall off every lane that leads straight out, at the lot's edge, until none is left.
  for (int round = 0; round < 50 && AnyCarLeavesAtOnce(lot.snapshot); ++round) {
    Result<FirstState> first = TakeFirstState(lot.snapshot);
    State state = std::move(first).Value().state;
    for (const SolverMovable& car : state.movables()) {
      const Direction sides[2] = {car.angle % 180 == 0 ? Direction::up : Direction::left,
                                  car.angle % 180 == 0 ? Direction::down : Direction::right};
      for (Direction side : sides) {
        std::vector<Vector2Int> blocked;
        std::vector<NameCode> names;
        if (car.CheckCanSolve(blocked, names, side, state) != CarCheckMoveResult::NotBlock) continue;
        // The cells of the lot's edge across the car's width in that direction.
        const Vector2Int low = car.marked.Min(), high = car.marked.Max();
        std::vector<Vector2Int> edge;
        if (side == Direction::up || side == Direction::down) {
          for (int x = low.x; x <= high.x; ++x) edge.push_back({x, side == Direction::up ? 0 : grid.y - 1});
        } else {
          for (int y = low.y; y <= high.y; ++y) edge.push_back({side == Direction::left ? 0 : grid.x - 1, y});
        }
        for (Vector2Int cell : edge) {
          if (taken[cell.y * grid.x + cell.x]) continue;
          taken[cell.y * grid.x + cell.x] = true;
          lot.snapshot.obstacles.push_back({"Cone1x1", cell, 0, {1, 1}});
        }
      }
    }
  }
  lot.oneMoveFrees = AnyCarLeavesAtOnce(lot.snapshot);
  return lot;
}

// The hint of a whole solve of `snapshot` on this thread, or none when it gives up.
inline std::optional<SolverAction> FindHint(const SolverSnapshot& snapshot) {
  MainThreadQueue::Instance().Clear();
  Solver2 solver;
  std::optional<SolverAction> hint;
  solver.hooks().takeSnapshot = [&snapshot] { return snapshot; };
  solver.hooks().showHint = [&hint](const SolverAction& action) { hint = action; };
  solver.SolveOnThisThread();
  MainThreadQueue::Instance().RunPending();
  return hint;
}

// The same lot, with cones added one at a time in the way of each hinted move (on the first
// free cell of the hinted car's lane) until the search finds no plan at all.
inline CrowdedLot WithoutAnyPlan(CrowdedLot lot) {
  for (int round = 0; round < 400; ++round) {
    const std::optional<SolverAction> hint = FindHint(lot.snapshot);
    if (!hint) return lot;
    State first = std::move(TakeFirstState(lot.snapshot)).Value().state;
    const SolverMovable* car = first.FindMovable(hint->movable.data.position);
    if (!car) break;
    const Lane lane = CarLane(car->angle, car->data.size, hint->direction, car->position, first.size());
    std::optional<Vector2Int> free;
    lane.ForEach([&](Vector2Int cell) {
      if (!free && !first.map(cell) && !first.bollardMap(cell)) free = cell;
    });
    if (!free) break;
    lot.snapshot.obstacles.push_back({"Cone1x1", *free, 0, {1, 1}});
  }
  lot.snapshot.cars.clear();  // gave up building: callers see an empty lot
  return lot;
}

}  // namespace gridlot::bench
