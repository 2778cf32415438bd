#pragma once
// One position of the puzzle in the solver's model: the cars still on the grid, the obstacles,
// the moves that led here, and the occupancy grid marked from them. The grid keeps, per cell,
// the name of what occupies it (0 = free), so it is both the occupancy map and the name map.
// Marking depends only on the cars, the obstacles and `move`, so every state has its own grid,
// built when it is first read after a change; marking an unchanged state changes nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/services/result.h"
#include "solver/solve_context.h"
#include "solver/solver_action.h"
#include "solver/solver_movable.h"
#include "solver/solver_obstacle.h"
#include "solver/solver_snapshot.h"

namespace gridlot {

class State {
 public:
  State(std::shared_ptr<const SolveContext> context, int staticMove);

  bool isFirstState = false;

  const std::vector<SolverMovable>& movables() const { return movables_; }
  // For changing the cars (or the moves); the grid is rebuilt at the next marking or read.
  std::vector<SolverMovable>& EditMovables() { dirty_ = true; return movables_; }
  const std::vector<SolverAction>& actions() const { return actions_; }
  std::vector<SolverAction>& EditActions() { dirty_ = true; return actions_; }
  const std::vector<SolverObstacle>& obstacles() const { return context_->obstacles(); }
  int staticMove() const { return staticMove_; }
  // The turn counter after this state's moves; it decides which bollards are up.
  int64_t move() const { return int64_t(staticMove_) + int64_t(actions_.size()); }
  Vector2Int size() const { return context_->size(); }
  const SolveContext& context() const { return *context_; }

  // The grids of this state's cars and move; cells outside the grid read as free.
  bool map(Vector2Int cell) const { return nameMap(cell) != 0; }
  NameCode nameMap(Vector2Int cell) const {
    if (!InsideGrid(cell, size())) return 0;
    if (dirty_) const_cast<State*>(this)->MarkFromListObjects();
    return names_[context_->CellIndex(cell)];
  }
  bool bollardMap(Vector2Int cell) const { return bollardNameMap(cell) != 0; }
  NameCode bollardNameMap(Vector2Int cell) const {
    return InsideGrid(cell, size()) ? context_->BollardName(cell) : NameCode(0);
  }
  std::string NameText(NameCode code) const { return context_->Text(code); }

  // Rebuilds the grid from the obstacles (by the phase of `move`) and then the cars in order; a
  // car reaching outside the grid is removed. Returns the number of cars removed. Does nothing
  // for a state unchanged since its last marking (the rebuild would give the same grid).
  int MarkFromListObjects();
  // An independent copy, already marked.
  State Clone() const;
  // The states one tap on `car` can lead to (at most two, in the order of the directions
  // tried), each with one more action and marked when first read. The state's own entry for
  // the car is the one with the same placement cell. Marks this state.
  std::vector<State> TryMoveMovale(const SolverMovable& car);

  // The first car with this placement cell, or with this name; null when there is none.
  const SolverMovable* FindMovable(Vector2Int placement) const;
  const SolverMovable* FindMovableNamed(NameCode name) const;

 private:
  void Slide(const SolverMovable& car, Direction direction, std::vector<State>& result) const;
  State CopyForMove() const;
  SolverMovable* FindEntry(Vector2Int placement);

  std::shared_ptr<const SolveContext> context_;
  std::vector<SolverMovable> movables_;
  std::vector<SolverAction> actions_;
  int staticMove_ = 0;
  std::vector<NameCode> names_;
  bool dirty_ = true;
};

// The first state of a solve taken from a snapshot: cars flagged finishing, solved or moving
// are left out; the rest are taken in order and the state is marked, dropping cars that reach
// outside the grid. Fails for content the model cannot represent (CheckSolverSnapshot).
struct FirstState {
  State state;
  int movableCount = -1;  // cars in the first state
};
Result<FirstState> TakeFirstState(const SolverSnapshot& snapshot);

}  // namespace gridlot
