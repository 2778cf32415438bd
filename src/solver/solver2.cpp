/*
 * Finds one hint for the current field: a request takes a snapshot, turns it into a first state,
 * searches short plans from it and posts either the first move of a plan or a give-up to the main
 * thread. Solve searches on a pool thread, SolveOnThisThread on the caller's. The flag solving_
 * admits one request at a time and stays up until the posted answer runs, while searchesRunning_
 * counts pool workers that still use this object.
 */
#include "solver/solver2.h"

#include <exception>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/services/log.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/thread_pool.h"
#include "solver/solver_fault.h"

namespace gridlot {

Solver2* Solver2::instance_ = nullptr;

// The worker's lambda holds a bare `this`, so the object must outlive it; the wait comes before
// anything is torn down.
Solver2::~Solver2() {
  WaitForSearchToEnd();
  if (instance_ == this) instance_ = nullptr;
}

// Until Start has run, the object is looked up through the engine; the result is null when there
// is no current engine.
Solver2* Solver2::Instance() {
  if (!instance_ && Engine::HasCurrent()) instance_ = Engine::Current().FindObjectOfType<Solver2>();
  return instance_;
}

void Solver2::Start() { instance_ = this; }

// Covers pool searches only: SolveOnThisThread does not raise the count, as it ends before it
// returns.
void Solver2::WaitForSearchToEnd() {
  std::unique_lock lock(searchMutex_);
  searchEnded_.wait(lock, [this] { return searchesRunning_ == 0; });
}

void Solver2::Solve() {
  // The exchange tests and claims the flag in one step, so two simultaneous requests cannot both
  // pass.
  if (solving_.exchange(true)) {
    Log::Warning("Solver2: a hint is still being searched; the new request is refused");
    return;
  }
  // The previous worker has posted its answer by now and is only returning.
  WaitForSearchToEnd();
  // The search data has no lock of its own; it may be changed here because the last worker has
  // ended and the next has not started.
  openStates.clear();
  movableCount = -1;
  GetState();
  {
    // Counted before the job is queued, so a worker that finishes at once still finds its own
    // entry to take off.
    std::lock_guard lock(searchMutex_);
    ++searchesRunning_;
  }
  // Notifying under the lock keeps a waiting destructor from destroying the condition variable
  // while notify_all is still using it.
  auto search = [this] {
    RealSolve();
    std::lock_guard lock(searchMutex_);
    --searchesRunning_;
    searchEnded_.notify_all();
  };
  try {
    ThreadPool::Instance().Run(search);
  } catch (const std::exception& error) {
    Log::Error("Solver2: the hint search could not be started: {}", error.what());
    {
      // The job never ran, so its entry is taken back here; otherwise the next wait would not end.
      std::lock_guard lock(searchMutex_);
      --searchesRunning_;
    }
    PostGiveUp();
  }
}

// The search is finished on return, but the answer is still queued: until the main thread queue
// runs it, solving_ stays up and further requests are refused.
void Solver2::SolveOnThisThread() {
  if (solving_.exchange(true)) {
    Log::Warning("Solver2: a hint is still being searched; the new request is refused");
    return;
  }
  WaitForSearchToEnd();
  openStates.clear();
  movableCount = -1;
  GetState();
  RealSolve();
}

void Solver2::GetState() {
  if (!hooks_.takeSnapshot) {
    Log::Warning("Solver2: no snapshot source is set; the field reads as empty");
    GetState(SolverSnapshot{});
    return;
  }
  try {
    // A throwing hook becomes a stored fault text, which RealSolve raises later, so the request
    // still ends with a give-up answer.
    GetState(hooks_.takeSnapshot());
  } catch (const std::exception& error) {
    openStates.clear();
    movableCount = -1;
    snapshotFault_ = std::string("the snapshot could not be taken: ") + error.what();
  }
}

// Leaves either exactly one open state, or none and a fault text; movableCount stays -1 in the
// second case.
void Solver2::GetState(const SolverSnapshot& snapshot) {
  openStates.clear();
  movableCount = -1;
  snapshotFault_.clear();
  Result<FirstState> first = TakeFirstState(snapshot);
  if (!first) {
    snapshotFault_ = first.ErrorMessage();
    return;
  }
  movableCount = first.Value().movableCount;
  openStates.push_back(std::move(first).Value().state);
}

// Tries the cheapest plans first and stops at the first that works, so the order of the movables
// decides between equal plans. Only the opening move is handed out; the next request starts again
// from a fresh snapshot.
void Solver2::RealSolve() {
  answered_ = false;
  try {
    if (!snapshotFault_.empty()) throw SolverFault(snapshotFault_);
    if (openStates.empty()) throw SolverFault("no snapshot was taken");
    State& first = openStates.front();

    // One move that frees a car.
    for (size_t index = 0; index < first.movables().size(); ++index) {
      const SolverMovable car = first.movables()[index];
      for (const State& next : first.TryMoveMovale(car)) {
        if (Frees(next)) {
          HandOff(next.actions().front());
          return;
        }
      }
    }

    // Plans built around one car and what blocks it.
    first.MarkFromListObjects();
    for (size_t index = 0; index < first.movables().size(); ++index) {
      const SolverMovable car = first.movables()[index];
      // The angle fixes the axis: 0 and 180 try up, then down; 90 and 270 try left, then right.
      if (car.angle == 0 || car.angle == 180) {
        if (TrySolveACar(Direction::up, car) || TrySolveACar(Direction::down, car)) return;
      } else if (car.angle == 90 || car.angle == 270) {
        if (TrySolveACar(Direction::left, car) || TrySolveACar(Direction::right, car)) return;
      }
    }
    PostGiveUp();
  } catch (const std::exception& error) {
    Log::Error("Solver2: the hint search gave up on a fault: {}", error.what());
    // Without an answer solving_ would stay up and block later hints; the test keeps a give-up
    // from following an answer already posted.
    if (!answered_) PostGiveUp();
  } catch (...) {
    Log::Error("Solver2: the hint search gave up on a non-standard exception");
    if (!answered_) PostGiveUp();
  }
}

bool Solver2::FreesVia(State& state, const SolverMovable& car) const {
  for (const State& next : state.TryMoveMovale(car)) {
    if (Frees(next)) return true;
  }
  return false;
}

namespace {

// Keeps the order of the names, so the first car in the result is the first car among the
// blockers.
std::vector<NameCode> CarsOnly(const std::vector<NameCode>& names, const SolveContext& context) {
  std::vector<NameCode> cars;
  for (NameCode name : names) {
    if (ContainsM(context.Kind(name))) cars.push_back(name);
  }
  return cars;
}

}  // namespace

// A copy of the first state would read exactly as the first state itself: reading a state
// (marking it, tapping a car in it) never changes it, so the first state is used directly.
bool Solver2::TrySolveACar(Direction direction, const SolverMovable& car) {
  if (openStates.empty()) return false;
  State& first = openStates.front();
  const SolveContext& context = first.context();
  std::vector<Vector2Int> laneCells;
  std::vector<NameCode> blockers;
  // The lane cells gathered here from the first state are tested again later, in the states
  // reached after moving the blockers.
  const CarCheckMoveResult result = car.CheckCanSolve(laneCells, blockers, direction, first);

  switch (result) {
    // Nothing but bollards at most is in the way, so the car's own swipe is the hint.
    case CarCheckMoveResult::NotBlock:
    case CarCheckMoveResult::BlockByOnlyRedGreenBollar:
      HandOff({car, direction});
      return true;

    case CarCheckMoveResult::BlockByOneCar: {
      const SolverMovable* named = first.FindMovableNamed(blockers.front());
      if (!named) return false;
      const SolverMovable blocker = *named;
      // Two-step plan: move the blocker, require the whole lane to be empty, then check that the
      // car gets out. The hint is the blocker's move.
      for (State& moved : first.TryMoveMovale(blocker)) {
        if (CheckMapFree(moved, laneCells) && FreesVia(moved, car)) {
          HandOff(moved.actions().front());
          return true;
        }
      }
      // One car further: what blocks the blocker, on each side of its axis.
      std::vector<Direction> sides;
      if (blocker.angle == 90 || blocker.angle == 270) sides = {Direction::left, Direction::right};
      if (blocker.angle == 0 || blocker.angle == 180) sides = {Direction::up, Direction::down};
      for (Direction side : sides) {
        std::vector<Vector2Int> ignored;
        std::vector<NameCode> further;
        blocker.CheckCanSolve(ignored, further, side, first);
        further = CarsOnly(further, context);
        if (further.empty()) {
          if (side == Direction::left || side == Direction::right) return false;
          continue;
        }
        const SolverMovable* furtherNamed = first.FindMovableNamed(further.front());
        if (!furtherNamed) continue;
        const SolverMovable furtherCar = *furtherNamed;
        // Three-step plan: the further car, then the blocker, then the car itself. The hint is the
        // further car's move.
        for (State& firstMove : first.TryMoveMovale(furtherCar)) {
          for (State& secondMove : firstMove.TryMoveMovale(blocker)) {
            if (CheckMapFree(secondMove, laneCells) && FreesVia(secondMove, car)) {
              HandOff(secondMove.actions().front());
              return true;
            }
          }
        }
      }
      return false;
    }

    case CarCheckMoveResult::BlockByTwoCar: {
      const std::vector<NameCode> cars = CarsOnly(blockers, context);
      if (cars.size() < 2) return false;
      const SolverMovable* namedA = first.FindMovableNamed(cars[0]);
      const SolverMovable* namedB = first.FindMovableNamed(cars[1]);
      if (!namedA || !namedB) return false;
      const SolverMovable a = *namedA, b = *namedB;
      // a then b, followed by b then a.
      for (const auto& [earlier, later] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        // Order matters: if b stands in the way of a, moving a first may fail where b, then a,
        // clears the lane.
        for (State& firstMove : first.TryMoveMovale(*earlier)) {
          for (State& secondMove : firstMove.TryMoveMovale(*later)) {
            if (CheckMapFree(secondMove, laneCells) && FreesVia(secondMove, car)) {
              HandOff(secondMove.actions().front());
              return true;
            }
          }
        }
      }
      return false;
    }

    case CarCheckMoveResult::BlockByOneCarAndOneBollar: {
      const std::vector<NameCode> cars = CarsOnly(blockers, context);
      if (cars.empty()) return false;
      const SolverMovable* namedA = first.FindMovableNamed(cars.front());
      if (!namedA) return false;
      const SolverMovable blocker = *namedA;
      std::vector<State> moved = first.TryMoveMovale(blocker);
      // Only the first outcome of the blocker's tap is examined: the plan ends after it either way.
      // No lane check is made here; the car is tapped once or twice so a bollard can come down.
      if (moved.empty()) return false;
      State& afterBlocker = moved.front();
      std::vector<State> afterCar = afterBlocker.TryMoveMovale(car);
      for (const State& next : afterCar) {
        if (Frees(next)) {
          HandOff(afterBlocker.actions().front());
          return true;
        }
      }
      for (State& next : afterCar) {
        // The car is looked up again by name because `car` describes it as it stood in the first
        // state, before the first tap.
        const SolverMovable* again = next.FindMovableNamed(car.name);
        if (!again) continue;
        const SolverMovable tappedAgain = *again;
        if (FreesVia(next, tappedAgain)) {
          HandOff(afterBlocker.actions().front());
          return true;
        }
      }
      return false;
    }

    // Returning false is not a give-up: RealSolve goes on to the other direction or the next car.
    case CarCheckMoveResult::BlockByMoreThan2Car:
    case CarCheckMoveResult::BlockByObstalce:
      return false;
  }
  return false;
}

// Any name in a cell counts as an obstruction, not just cars; an empty list of cells is free.
bool Solver2::CheckMapFree(const State& map, const std::vector<Vector2Int>& cells) {
  for (Vector2Int cell : cells) {
    if (map.map(cell)) return false;
  }
  return true;
}

// The flag is set only after posting, so if posting throws, RealSolve's handler still sends a
// give-up.
void Solver2::HandOff(const SolverAction& action) {
  CallShowHint(action);
  answered_ = true;
}

void Solver2::CallShowHint(const SolverAction& action) {
  Ref<Solver2> self(this);
  // The action is copied into the callback because the state it came from may be gone when the
  // queue runs.
  MainThreadQueue::Instance().Post([self, action] {
    Solver2* solver = self.get();
    if (!solver) return;
    // Lowered before the hooks run, so a hook that asks for another hint is not refused.
    solver->solving_ = false;
    const Hooks& hooks = solver->hooks_;
    if (hooks.hideThinkingToast) hooks.hideThinkingToast();
    if (hooks.lowerHintItemCount) hooks.lowerHintItemCount();
    if (hooks.raiseHintUsed) hooks.raiseHintUsed();
    if (hooks.setTouchInputEnabled) hooks.setTouchInputEnabled(true);
    if (hooks.showHint) hooks.showHint(action);
  });
}

// Unlike a hint, giving up neither lowers the item count nor reports a hint as used; it does turn
// touch input back on.
void Solver2::PostGiveUp() {
  Ref<Solver2> self(this);
  MainThreadQueue::Instance().Post([self] {
    Solver2* solver = self.get();
    if (!solver) return;
    solver->solving_ = false;
    const Hooks& hooks = solver->hooks_;
    if (hooks.setTouchInputEnabled) hooks.setTouchInputEnabled(true);
    if (hooks.showGamePlayToast) hooks.showGamePlayToast(kSurrenderTerm, kSurrenderToastSeconds);
  });
  answered_ = true;
}

}  // namespace gridlot
