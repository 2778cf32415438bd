#pragma once
// Small levels for the solver tests, written in grid terms: cars stand at their placements
// (their world position computed as the spawner places them), obstacles by kind name.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/services/main_thread_queue.h"
#include "solver/solver2.h"
#include "solver/solver_snapshot.h"
#include "solver/state.h"

namespace gridlot::solver_test {

struct LevelSketch {
  explicit LevelSketch(Vector2Int size, int turn = 0) {
    snapshot.levelSize = size;
    snapshot.turn = turn;
  }
  LevelSketch& Car(Vector2Int position, int angle, Vector2Int size = {1, 2}) {
    snapshot.cars.push_back(CarAtPlacement(position, angle, size, snapshot.levelSize.y));
    return *this;
  }
  LevelSketch& Obstacle(Vector2Int position, int angle = 0, Vector2Int size = {1, 1}, std::string kind = "Cone1x1") {
    snapshot.obstacles.push_back({std::move(kind), position, angle, size});
    return *this;
  }
  // A row of three bollards: angle 0 covers x … x+2 on row y, angle 90 covers y … y+2 on column x.
  LevelSketch& Green(Vector2Int position, int angle = 0) {
    return Obstacle(position, angle, {3, 1}, "BollardGreen_3x1");
  }
  LevelSketch& Red(Vector2Int position, int angle = 0) { return Obstacle(position, angle, {3, 1}, "BollardRed_3x1"); }

  FirstState First() const {
    Result<FirstState> first = TakeFirstState(snapshot);
    EXPECT_TRUE(first.IsOk()) << first.ErrorMessage();
    return std::move(first).Value();
  }

  SolverSnapshot snapshot;
};

// What the game saw of one solve, hook by hook, in call order.
struct Answer {
  std::vector<std::string> calls;
  std::optional<SolverAction> hint;
  std::string toastTerm;
  float toastSeconds = 0;

  bool Surrendered() const { return !toastTerm.empty(); }
  int HintsShown() const { return Count("showHint"); }
  int ToastsShown() const { return Count("showGamePlayToast"); }
  int Count(const std::string& call) const {
    int count = 0;
    for (const std::string& made : calls) count += made == call;
    return count;
  }
};

inline void RecordAnswer(Solver2& solver, Answer& answer) {
  Solver2::Hooks& hooks = solver.hooks();
  hooks.hideThinkingToast = [&answer] { answer.calls.push_back("hideThinkingToast"); };
  hooks.lowerHintItemCount = [&answer] { answer.calls.push_back("lowerHintItemCount"); };
  hooks.raiseHintUsed = [&answer] { answer.calls.push_back("raiseHintUsed"); };
  hooks.setTouchInputEnabled = [&answer](bool enabled) {
    answer.calls.push_back(enabled ? "setTouchInputEnabled(true)" : "setTouchInputEnabled(false)");
  };
  hooks.showHint = [&answer](const SolverAction& action) {
    answer.calls.push_back("showHint");
    answer.hint = action;
  };
  hooks.showGamePlayToast = [&answer](const std::string& term, float seconds) {
    answer.calls.push_back("showGamePlayToast");
    answer.toastTerm = term;
    answer.toastSeconds = seconds;
  };
}

// Runs a whole solve on this thread and applies its answer.
inline Answer SolveNow(const SolverSnapshot& snapshot) {
  MainThreadQueue::Instance().Clear();
  Solver2 solver;
  Answer answer;
  RecordAnswer(solver, answer);
  solver.hooks().takeSnapshot = [snapshot] { return snapshot; };
  solver.SolveOnThisThread();
  MainThreadQueue::Instance().RunPending();
  return answer;
}

}  // namespace gridlot::solver_test
