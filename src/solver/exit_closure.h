#pragma once
// Lower bounds for the full solver from exit-only play in a relaxed model: every red/green
// bollard down, walkways ignored, only walls and cars block. In that model freeing a car only
// frees cells, so the cars that exit-only play can free form one closure whatever the order,
// found greedily in O(cars²). If the closure misses the goal, every real plan needs at least
// one swipe that frees no car; NonExitMovesLowerBound counts such swipes more closely.
#include <cstdint>
#include <vector>

#include "solver/lot_bits.h"
#include "solver/puzzle.h"

namespace gridlot {

class ExitClosure {
 public:
  explicit ExitClosure(const Puzzle& puzzle);

  // Frees cars while one has a lane free of walls and cars; true when that reaches the goal.
  // The closure is the same whatever the order, so this sweeps the cars over the occupancy
  // bits until a sweep frees none instead of counting blockers. Most states asked about fail,
  // and mostly for the same few knots of cars, so a knot kept from an earlier failure that
  // still holds answers first (see Knot).
  bool Completes(const uint8_t* codes);

  // For the empty-lot goal, a lower bound on the swipes that free no car: 0 when exit-only
  // play empties the lot. Otherwise the cars it leaves stuck fall into groups that can never
  // meet (their bands are apart), and each group needs 1 such swipe, or 2 when no single one
  // (followed by exits) can clear it, or as many as the fewest of its cars whose removal would
  // let the rest leave by exits; the bound is the sum over the groups.
  int NonExitMovesLowerBound(const uint8_t* codes);

 private:
  struct Lanes {
    CellRect rect[2];     // backward, forward
    bool wall[2] = {false, false};
    int blockers[2] = {0, 0};
  };
  // Runs the closure over the cars present in `codes`; leaves `done_` and `lanes_` filled.
  void Run(const uint8_t* codes);
  // The same closure swept over the occupancy bits; leaves only `done_` (1: freed) filled, and
  // `present_` holding the cars left stuck.
  void Sweep(const uint8_t* codes);
  bool GoalMet(const uint8_t* codes) const;
  // 1 when one swipe of a car of `group` followed by exits can free the whole group, else 2.
  int GroupBound(const uint8_t* codes, const std::vector<int>& group);
  // The fewest cars of `group` whose removal lets exits free the rest (each such car must make
  // a swipe that frees no car), counted up to where the subsets tried would exceed a budget.
  int FewestRemovals(const uint8_t* codes, const std::vector<int>& group);

  // A car at one shift as Completes needs it: the words of its footprint (rows and columns) and
  // of its lanes along its axis, with whether a wall shuts each; worked out once for every shift.
  struct Placement {
    uint32_t footprint[2] = {0, 0};  // [begin, end) in words_
    uint32_t lane[2][2] = {{0, 0}, {0, 0}};  // backward, forward
    bool wall[2] = {false, false};
  };
  const Placement& PlacementOf(size_t car, uint8_t code) const { return placements_[size_t(placementStart_[car]) + code]; }
  const LotBits::Word* WordAt(uint32_t index) const { return words_.data() + index; }

  // A knot: cars each of whose lanes is shut by a wall or by another car of the knot. Exit-only
  // play never frees a car of a knot (the first to leave would need a lane clear of the rest),
  // so while one holds, the closure cannot free more than the cars outside it. Knots are taken
  // from failed sweeps and kept, most recently useful first; a search moves one car at a time,
  // so a knot outlives many states.
  struct Knot {
    std::vector<int> cars;
    // Where they stood when it last held: it depends on nothing else, so it holds again
    // wherever they stand so.
    std::vector<uint8_t> codes;
  };
  // Whether every car of the knot is on the lot and shut in by walls and the knot's other cars.
  bool KnotHolds(const uint8_t* codes, Knot& knot);
  // Whether the goal is out of reach even if every car outside the knot left.
  bool KnotDefeatsGoal(const uint8_t* codes, const Knot& knot) const;
  // After a failed sweep (present_ holding the stuck cars, occupied_ their cells): a small knot
  // among the stuck cars that keeps the goal out of reach, grown from the cars the goal needs.
  void KeepKnot(const uint8_t* codes);

  const Puzzle& puzzle_;
  static constexpr size_t kKnotsKept = 8;
  std::vector<Knot> knots_;
  LotBits knotCells_;            // KnotHolds: the cells of the knot being checked
  std::vector<uint8_t> inKnot_;  // by car
  std::vector<Placement> placements_;
  std::vector<LotBits::Word> words_;
  std::vector<int> placementStart_;  // by car: its shift codes' first entry in placements_
  std::vector<int> present_;
  std::vector<CellRect> rects_;  // by car
  std::vector<Lanes> lanes_;     // by car
  std::vector<uint8_t> done_;    // by car: freed by the closure
  std::vector<int> queue_;
  LotBits occupied_;             // Completes: the cars not yet freed
};

}  // namespace gridlot
