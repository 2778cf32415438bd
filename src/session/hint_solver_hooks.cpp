/*
 * Connects the solver to the running game through callbacks, so the solver itself need not know
 * the game's classes. SnapshotOfLiveField copies the field into plain values, and
 * InstallHintSolverHooks hands the solver that function together with the effects of an answer.
 * The hooks look up the controller, marker and toast each time they run, so they may be installed
 * before those exist.
 */
#include "session/hint_solver_hooks.h"

#include "content/level.h"
#include "content/movable_object.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "platform/services/localisation.h"
#include "progress/data_manager.h"
#include "session/game_controller.h"
#include "session/hint_controller.h"
#include "session/level_controller.h"
#include "session/ui_touch_handler.h"
#include "solver/level_snapshot.h"
#include "solver/solver2.h"
#include "ui/toast_game_play_controller.h"

namespace gridlot {

SolverSnapshot SnapshotOfLiveField() {
  SolverSnapshot snapshot;
  const Level* level = LevelController::CurrentLevel;
  if (level) {
    snapshot.levelSize = level->size;
    snapshot.obstacles = SnapshotObstacles(*level);
  }
  // Without a controller the snapshot reports turn 0.
  snapshot.turn = GameController::instance ? GameController::instance->turn() : 0;
  for (const MovableController* car : LevelObjectsSpawner::movables) {
    SolverCarSnapshot taken;
    // Both the placement and the current position are taken: the placement identifies the car when
    // ShowHint looks it up later.
    taken.placementPosition = car->Data.position;
    taken.placementAngle = car->Data.angle;
    // A car without a kind is taken to fill a single cell.
    taken.size = car->Kind() ? car->Kind()->Size() : Vector2Int{1, 1};
    taken.worldPosition = car->Position();
    taken.offset = car->offset;
    taken.isFinishing = car->IsFinishing;
    taken.solved = car->solved;
    taken.isMoving = car->isMoving;
    snapshot.cars.push_back(taken);
  }
  return snapshot;
}

void InstallHintSolverHooks(Solver2& solver) {
  Solver2::Hooks hooks;
  hooks.takeSnapshot = [] { return SnapshotOfLiveField(); };
  hooks.hideThinkingToast = [] {
    if (ToastGamePlayController* toast = ToastGamePlayController::Find()) toast->HideToast(0);
  };
  hooks.lowerHintItemCount = [] { DataManager::Instance().hintItemCount -= 1; };
  hooks.raiseHintUsed = [] {
    // This count is what the level-end events report as hint_used; the stock of hints is lowered
    // by a separate hook.
    if (GameController::instance) GameController::instance->counters.hintUsed += 1;
  };
  hooks.setTouchInputEnabled = [](bool enabled) { UITouchHandler::Enabled = enabled; };
  hooks.showHint = [](const SolverAction& action) {
    if (HintController::Instance) HintController::Instance->ShowHint(action);
  };
  hooks.showGamePlayToast = [](const std::string& term, float seconds) {
    if (ToastGamePlayController* toast = ToastGamePlayController::Find()) {
      toast->ShowToast(Localisation::Instance().Get(term), seconds, true);
    }
  };
  solver.SetHooks(std::move(hooks));
}

}  // namespace gridlot
