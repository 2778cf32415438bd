#include "solver/state.h"

#include <algorithm>
#include <cassert>

#include "solver/solver_fault.h"

namespace gridlot {

State::State(std::shared_ptr<const SolveContext> context, int staticMove)
    : context_(std::move(context)), staticMove_(staticMove) {
  assert(context_ && "State needs the context of its solve");
}

int State::MarkFromListObjects() {
  if (!dirty_) return 0;
  const Vector2Int grid = size();
  names_ = context_->ObstacleLayer(move());
  int removed = 0;
  for (size_t index = 0; index < movables_.size();) {
    const SolverMovable& car = movables_[index];
    assert(car.name != 0 && "State: a car without a name of this solve");
    const Footprint& cells = car.marked;
    if (cells.empty() || (InsideGrid(cells.Min(), grid) && InsideGrid(cells.Max(), grid))) {
      for (int y = cells.Min().y; !cells.empty() && y <= cells.Max().y; ++y) {
        NameCode* row = names_.data() + context_->CellIndex({0, y});
        std::fill(row + cells.Min().x, row + cells.Max().x + 1, car.name);
      }
      ++index;
      continue;
    }
    // Reaches outside: the cells walked before the first outside one stay marked.
    for (Vector2Int cell : cells) {
      if (!InsideGrid(cell, grid)) break;
      names_[context_->CellIndex(cell)] = car.name;
    }
    movables_.erase(movables_.begin() + static_cast<std::ptrdiff_t>(index));
    ++removed;
  }
  dirty_ = false;
  return removed;
}

State State::Clone() const {
  State copy = CopyForMove();
  copy.MarkFromListObjects();
  return copy;
}

State State::CopyForMove() const {
  State copy(context_, staticMove_);
  copy.movables_ = movables_;
  copy.actions_.reserve(actions_.size() + 1);
  copy.actions_ = actions_;
  return copy;  // unmarked: its grid is built by the marking that follows every change
}

const SolverMovable* State::FindMovable(Vector2Int placement) const {
  for (const SolverMovable& car : movables_) {
    if (car.data.position == placement) return &car;
  }
  return nullptr;
}

const SolverMovable* State::FindMovableNamed(NameCode name) const {
  for (const SolverMovable& car : movables_) {
    if (car.name == name) return &car;
  }
  return nullptr;
}

SolverMovable* State::FindEntry(Vector2Int placement) {
  for (SolverMovable& car : movables_) {
    if (car.data.position == placement) return &car;
  }
  return nullptr;
}

std::vector<State> State::TryMoveMovale(const SolverMovable& car) {
  if (dirty_) MarkFromListObjects();
  std::vector<State> result;
  result.reserve(2);
  if (car.angle == 90 || car.angle == 270) {
    Slide(car, Direction::left, result);
    Slide(car, Direction::right, result);
  } else {
    Slide(car, Direction::up, result);
    Slide(car, Direction::down, result);
  }
  return result;
}

// Drives a private copy of `car` cell by cell from where it stands until its leading line
// leaves the grid (the car is freed) or meets an occupied cell (it stops one cell short).
// The new state's grid is not edited here: the marking after the slide rebuilds it whole.
void State::Slide(const SolverMovable& car, Direction direction, std::vector<State>& result) const {
  SolverMovable moved = car;
  const Vector2Int start = car.position;
  const Vector2Int step = GridStep(direction);
  const Vector2Int grid = size();
  // From any start a valid leading line leaves the grid within this many steps.
  const int stepLimit = grid.x + grid.y + 2;
  for (int k = 1;; ++k) {
    const Vector2Int anchor = start + step * k;
    const CellRun line = moved.LeadingLineAt(direction, anchor);
    if (line.count <= 0 || k > stepLimit) {
      throw SolverFault("car " + car.ID() + " at angle " + std::to_string(car.angle) + " cannot slide " +
                        std::string(DirectionName(direction)));
    }
    bool outside = false;
    for (int i = 0; i < line.count && !outside; ++i) outside = !InsideGrid(line[i], grid);
    if (outside) {
      State next = CopyForMove();
      std::vector<SolverMovable>& cars = next.movables_;
      auto leaving = std::find_if(cars.begin(), cars.end(), [&](const SolverMovable& entry) {
        return entry.data.position == moved.data.position;
      });
      if (leaving != cars.end()) cars.erase(leaving);
      next.actions_.push_back({moved, direction});
      result.push_back(std::move(next));
      return;
    }
    bool occupied = false;
    for (int i = 0; i < line.count && !occupied; ++i) occupied = map(line[i]);
    if (!occupied) continue;

    // Stopped: a bollard (up or down) inside the footprint at the blocked position still
    // spends the tap, so the phase can turn.
    moved.position = anchor;
    moved.RemarkWhenChangedPosition();
    bool bollardInside = false;
    for (Vector2Int cell : moved.marked) {
      if (bollardMap(cell)) {
        bollardInside = true;
        break;
      }
    }
    moved.position = anchor - step;
    if (!bollardInside && moved.position == start) return;
    moved.RemarkWhenChangedPosition();
    State next = CopyForMove();
    if (SolverMovable* entry = next.FindEntry(moved.data.position)) {
      entry->position = moved.position;
      entry->marked = moved.marked;
    }
    next.actions_.push_back({moved, direction});
    // A car put outside the grid (only from a start outside it) is dropped by marking, which
    // then has to happen before anyone counts the cars.
    if (!InsideGrid(moved.marked.Min(), grid) || !InsideGrid(moved.marked.Max(), grid)) next.MarkFromListObjects();
    result.push_back(std::move(next));
    return;
  }
}

Result<FirstState> TakeFirstState(const SolverSnapshot& snapshot) {
  Status checked = CheckSolverSnapshot(snapshot);
  if (!checked) return Failure{checked.ErrorMessage()};

  std::vector<SolverObstacle> obstacles;
  obstacles.reserve(snapshot.obstacles.size());
  for (const SolverObstacleSnapshot& placement : snapshot.obstacles) {
    obstacles.emplace_back().GetData(placement);
  }
  auto context = std::make_shared<SolveContext>(snapshot.levelSize, std::move(obstacles));

  std::vector<SolverMovable> cars;
  for (const SolverCarSnapshot& live : snapshot.cars) {
    if (live.isFinishing || live.solved || live.isMoving) continue;
    SolverMovable& car = cars.emplace_back();
    car.GetData(live, snapshot.levelSize.y);
    car.name = context->CarName(car.data.position);
  }

  FirstState first{State(std::move(context), snapshot.turn), static_cast<int>(cars.size())};
  first.state.isFirstState = true;
  first.state.EditMovables() = std::move(cars);
  first.movableCount -= first.state.MarkFromListObjects();
  first.state.isFirstState = false;
  return first;
}

}  // namespace gridlot
