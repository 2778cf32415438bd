/*
 * Runs the solvers on a level and replays their plans. ProveLevel and LevelAfterSteps work on a
 * Puzzle built from the level, while FirstHint feeds a snapshot to the hint solver and collects
 * its answer through hooks. LiveProof calls ProveLevel on its own thread: Request leaves a level
 * in pending_, Work takes it and publishes the result in latest_, and mutex_ guards what the two
 * sides share.
 */
#include "editor/level_proof.h"

#include <algorithm>

#include "platform/services/main_thread_queue.h"
#include "solver/level_snapshot.h"
#include "solver/solver2.h"

namespace gridlot {

std::string LevelProof::Verdict() const {
  switch (solvable) {
    case Solvability::Solvable: return "solvable";
    case Solvability::Unsolvable: return "unsolvable";
    case Solvability::Unknown: break;
  }
  return "unknown";
}

LevelProof ProveLevel(const Level& level, const FullSolveOptions& options) {
  LevelProof proof;
  if (level.movableObjects.empty()) {
    proof.error = "no car to free";
    return proof;
  }
  Result<Puzzle> puzzle = Puzzle::FromLevel(level, 0, PuzzleRules{});
  if (!puzzle) {
    proof.error = puzzle.ErrorMessage();
    return proof;
  }
  const FullSolveResult solved = SolveFully(puzzle.Value(), options);
  proof.solvable = solved.solvable;
  proof.statesStored = solved.statesStored;
  // Other verdicts leave swipes at 0 and the plan and rating empty, so readers must check
  // `solvable` first.
  if (solved.solvable == Solvability::Solvable) {
    proof.swipes = solved.swipes;
    proof.plan = solved.plan;
    proof.rating = RateLevel(puzzle.Value(), solved);
  }
  return proof;
}

std::string HintAnswer::Text() const {
  if (!error.empty()) return error;
  if (surrender) return "surrender";
  return "car (" + std::to_string(car.x) + ", " + std::to_string(car.y) + ") " + std::string(DirectionName(direction));
}

HintAnswer FirstHint(const Level& level) {
  HintAnswer answer;
  const SolverSnapshot snapshot = SnapshotFromLevel(level, 0);
  if (Status usable = CheckSolverSnapshot(snapshot); !usable) {
    answer.error = usable.ErrorMessage();
    return answer;
  }
  Solver2 solver;
  bool answered = false;
  solver.hooks().takeSnapshot = [&snapshot] { return snapshot; };
  solver.hooks().showHint = [&](const SolverAction& action) {
    answer.car = action.movable.data.position;
    answer.direction = action.direction;
    answered = true;
  };
  solver.hooks().showGamePlayToast = [&](const std::string&, float) {
    answer.surrender = true;
    answered = true;
  };
  solver.SolveOnThisThread();
  // The hooks write to locals of this function through references, so the queued answers have to
  // run before it returns, and before `answered` is read.
  MainThreadQueue::Instance().RunPending();
  if (!answered) answer.error = "the hint solver gave no answer";
  return answer;
}

Level LevelAfterSteps(const Level& level, const std::vector<PlanStep>& plan, int steps, std::vector<int>* kept) {
  if (kept) kept->clear();
  Result<Puzzle> made = Puzzle::FromLevel(level, 0, PuzzleRules{false, false});
  if (!made) {
    // The level comes back unchanged here, so `kept` maps each car to itself.
    for (size_t c = 0; kept && c < level.movableObjects.size(); ++c) kept->push_back(int(c));
    return level;
  }
  const Puzzle& puzzle = made.Value();
  // One code per car, in puzzle order: its place along its axis, or kGone once it has left the
  // lot.
  std::vector<uint8_t> codes = puzzle.StartCodes();
  LotBits grid;
  const int count = std::min<int>(steps, int(plan.size()));
  for (int i = 0; i < count; ++i) {
    const PlanStep& step = plan[size_t(i)];
    int car = -1;
    for (size_t c = 0; c < puzzle.cars.size(); ++c)
      if (puzzle.cars[c].placement == step.car && codes[c] != kGone) car = int(c);
    if (car < 0) break;
    const PuzzleCar& moving = puzzle.cars[size_t(car)];
    if (step.direction != moving.Forward() && step.direction != moving.Backward()) break;
    // The occupancy is rebuilt for each swipe because the one before moved or removed a car, and
    // the turn number advances with it.
    puzzle.Occupancy(codes.data(), puzzle.startTurn + i, grid);
    const Slide slide = puzzle.SlideCar(codes.data(), grid, car, step.direction, puzzle.startTurn + i);
    if (slide.kind == Slide::Kind::None) break;
    codes[size_t(car)] = slide.kind == Slide::Kind::Left ? kGone : uint8_t(moving.CodeOf(slide.shift));
  }
  // Puzzle cars follow the level's car order.
  Level after = level;
  after.movableObjects.clear();
  // Cars are paired by index, and `kept` comes out in ascending order: if car 1 of three has left,
  // it is {0, 2}. Only the position of a remaining car is rewritten.
  for (size_t c = 0; c < puzzle.cars.size() && c < level.movableObjects.size(); ++c) {
    if (codes[c] == kGone) continue;
    MovableObjectData car = level.movableObjects[c];
    car.position = puzzle.cars[c].AnchorAt(puzzle.cars[c].ShiftOf(codes[c]));
    after.movableObjects.push_back(car);
    if (kept) kept->push_back(int(c));
  }
  return after;
}

// worker_ is the last member declared, so the mutex, the condition and the flags exist before the
// thread starts to use them.
LiveProof::LiveProof() : worker_([this] { Work(); }) {}

LiveProof::~LiveProof() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that the worker cannot miss it between testing its condition and going
    // to sleep. A level still pending is dropped, since Work tests stopping_ first.
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

uint64_t LiveProof::Request(const Level& level) {
  uint64_t number;
  {
    std::lock_guard lock(mutex_);
    // Replaces a level still waiting: if 4 and 5 are requested while 3 is being proved, the worker
    // goes straight to 5 and number 4 gets no answer of its own.
    pending_ = level;
    number = ++requested_;
  }
  // The worker and the callers of WaitIdle sleep on the same condition, so waking just one could
  // wake the wrong one.
  changed_.notify_all();
  return number;
}

std::optional<std::pair<uint64_t, LevelProof>> LiveProof::Latest() const {
  std::lock_guard lock(mutex_);
  return latest_;
}

bool LiveProof::Busy() const {
  std::lock_guard lock(mutex_);
  return answered_ < requested_;
}

void LiveProof::WaitIdle() const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return answered_ >= requested_; });
}

void LiveProof::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
    if (stopping_) return;
    Level level = std::move(*pending_);
    // A moved-from optional still holds a value; without the reset the next wait would return at
    // once with an emptied level.
    pending_.reset();
    // Read under the same lock that took the level, so the number belongs to that level.
    const uint64_t number = requested_;
    // Proving without the lock lets Request and Latest return while a long proof runs.
    lock.unlock();
    LevelProof proof = ProveLevel(level);
    lock.lock();
    latest_ = std::make_pair(number, std::move(proof));
    answered_ = number;
    changed_.notify_all();
  }
}

}  // namespace gridlot
