/*
 * Turns a solver action into a looping swipe marker. ShowHint finds the car by its placement cell,
 * gets both ends of the run from SwipePath and loops one tween between them. The animation_ handle
 * is the whole showing state, so it is killed before each new run or stop. Instance lets
 * StopShowHintIfAny reach the marker from static code.
 */
#include "session/hint_controller.h"

#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "platform/services/log.h"

namespace gridlot {

HintController* HintController::Instance = nullptr;

void HintController::Awake() { Instance = this; }
void HintController::Start() { Instance = this; }

void HintController::OnDestroy() {
  // Cleared only if it still points here, so destroying an old marker does not unregister a newer
  // one.
  if (Instance == this) Instance = nullptr;
}

std::pair<Vector3, Vector3> HintController::SwipePath(Vector3 car, Direction direction) {
  const float x = car.x;
  const float z = car.z;
  switch (direction) {
    // For a car at x = 5 swiped left, the marker runs from 7 to 3.
    case Direction::left: return {{x + kSwipeReach, kMarkerHeight, z}, {x - kSwipeReach, kMarkerHeight, z}};
    case Direction::right: return {{x - kSwipeReach, kMarkerHeight, z}, {x + kSwipeReach, kMarkerHeight, z}};
    case Direction::up: return {{x, kMarkerHeight, z - kSwipeReach}, {x, kMarkerHeight, z + kSwipeReach}};
    case Direction::down: return {{x, kMarkerHeight, z + kSwipeReach}, {x, kMarkerHeight, z - kSwipeReach}};
  }
  return {kParkedPosition, kParkedPosition};
}

MovableController* HintController::LiveCarPlacedAt(Vector2Int placement) {
  for (MovableController* car : LevelObjectsSpawner::movables) {
    if (car->Data.position == placement) return car;
  }
  return nullptr;
}

void HintController::ShowHint(const SolverAction& action) {
  animation_.Kill();
  const MovableController* car = LiveCarPlacedAt(action.movable.data.position);
  if (!car) {
    Log::Warning("hint: no car placed at ({}, {}) is on the field", action.movable.data.position.x,
                 action.movable.data.position.y);
    StopShowHint();
    return;
  }
  // The run is laid around where the car stands now, which may differ from its placement cell.
  const auto [from, to] = SwipePath(car->Position(), action.direction);
  transform()->SetPosition(from);
  animation_ = Tween::Move(transform(), to, kSwipeSeconds).From(from).SetLoops(-1, LoopType::Restart);
}

void HintController::StopShowHint() {
  animation_.Kill();
  transform()->SetPosition(kParkedPosition);
}

void HintController::StopShowHintIfAny() {
  if (Instance) Instance->StopShowHint();
}

bool HintController::IsShowing() const { return animation_.IsActive(); }

void HintController::LateUpdate() {
  if (Camera* camera = Camera::main()) transform()->LookAt(camera->transform()->position());
}

}  // namespace gridlot
