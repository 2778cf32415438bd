#pragma once
// The hint solver component. `Solve` (main thread) snapshots the field and starts the search on
// a worker; the search looks, in a fixed order, for a plan of at most three swipes that frees
// one car, and answers on the main thread with exactly one of: the plan's first move
// (`CallShowHint`), or the give-up toast. One solve at a time: a request while one is under way
// is refused (logged, no answer of its own).
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "solver/direction.h"
#include "solver/solver_action.h"
#include "solver/solver_snapshot.h"
#include "solver/state.h"

namespace gridlot {

class Solver2 : public Component {
 public:
  static constexpr const char* kSurrenderTerm = "UI/I surrender, it should take more than 3 swipes to free a car";
  static constexpr float kSurrenderToastSeconds = 2.0f;

  // What the solver calls in the game. `takeSnapshot` runs inside `Solve` on the main thread;
  // the others run on the main thread when the answer is applied. An empty hook is skipped.
  struct Hooks {
    std::function<SolverSnapshot()> takeSnapshot;        // live cars, the level's obstacles, `turn`
    std::function<void()> hideThinkingToast;             // ToastGamePlayController: hide at once
    std::function<void()> lowerHintItemCount;            // DataManager.Instance.hintItemCount -= 1
    std::function<void()> raiseHintUsed;                 // the game controller's hintUsed += 1
    std::function<void(bool)> setTouchInputEnabled;      // UITouchHandler.Enabled
    std::function<void(const SolverAction&)> showHint;   // HintController.Instance.ShowHint
    std::function<void(const std::string& term, float seconds)> showGamePlayToast;  // with background
  };

  Solver2() = default;
  ~Solver2() override;  // waits for a search still running on a worker

  // The registered solver; when none is registered, the first one in the loaded scene.
  static Solver2* Instance();
  void Start() override;

  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  Hooks& hooks() { return hooks_; }

  // Main thread; returns at once. The answer arrives through the main-thread queue.
  void Solve();
  // The same solve with the search on the calling thread (command-line tools); the answer is
  // still posted to the main-thread queue.
  void SolveOnThisThread();
  // True from an accepted request until its answer has been applied.
  bool IsSolving() const { return solving_; }

  // Takes the snapshot (through `takeSnapshot`) and makes it the only entry of `openStates`.
  void GetState();
  void GetState(const SolverSnapshot& snapshot);

  // The search body: one move that frees a car, then per car and direction `TrySolveACar`,
  // else the give-up answer. A fault (content the model cannot hold, an exception) gives up.
  void RealSolve();
  // Tries to free `car` in `direction` with a plan of at most three moves; true when it has
  // handed a move off.
  bool TrySolveACar(Direction direction, const SolverMovable& car);
  // True when none of `cells` is occupied in `map`'s grid (an empty list gives true).
  static bool CheckMapFree(const State& map, const std::vector<Vector2Int>& cells);
  // Posts the found move to the main thread: thinking toast hidden, hint item spent, touch on,
  // hint marker shown.
  void CallShowHint(const SolverAction& action);

  std::vector<State> openStates;  // the first state of the current solve, its only entry
  int movableCount = -1;          // cars in the first state; −1 before a snapshot

 private:
  void HandOff(const SolverAction& action);
  void PostGiveUp();
  bool Frees(const State& state) const { return static_cast<int>(state.movables().size()) < movableCount; }
  bool FreesVia(State& state, const SolverMovable& car) const;
  void WaitForSearchToEnd();

  static Solver2* instance_;
  Hooks hooks_;
  std::string snapshotFault_;  // why the last snapshot could not be taken; empty when it was
  std::atomic<bool> solving_{false};
  bool answered_ = false;  // the running search has posted its answer
  std::mutex searchMutex_;
  std::condition_variable searchEnded_;
  int searchesRunning_ = 0;
};

}  // namespace gridlot
