/*
 * Places a car on its grid cell or restores it from a snapshot, turns a swipe into a travel
 * direction, and drives the car forward on each physics step. The flags decide who moves it: with
 * isMoving alone set, FixedUpdate advances the position, while IsFinishing or isCollisionMovement
 * leaves the position to the exit route, the magnet or the bump-back. Speed, direction and
 * finishSnap are shared with those routines. Switching the car off ends its routines and tweens,
 * then puts its parts back at rest for the next use.
 */
#include "field/movable_controller.h"

#include <cmath>

#include "content/grid.h"
#include "content/level.h"
#include "field/field_feedback.h"
#include "field/level_objects_spawner.h"
#include "field/outline.h"
#include "field/session_calls.h"
#include "platform/engine/game_object.h"
#include "platform/engine/invoke.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace gridlot {

void MovableController::Awake() {
  IsInteractable = true;
  FindTemplateParts();
}

void MovableController::Start() {
  FindTemplateParts();
  IsTilting = false;
  IsWaitingForOtherCarToPass = false;
  isCollisionMovement = false;
  if (!outline) outline = gameObject()->GetComponentInChildren<Outline>(true);
  if (!outline) outline = gameObject()->AddComponent<Outline>();
  DisableOutline();
}

// Looks up only the pointers still unset, but records the rest pose again on each call. Call it
// while collidablePart is untilted, or RestoreCollidablePose will later bring back a tilted pose.
void MovableController::FindTemplateParts() {
  if (!rb) rb = gameObject()->GetComponent<Rigidbody>();
  if (!collisionShape) collisionShape = gameObject()->GetComponent<BoxCollider>();
  if (!outline) outline = gameObject()->GetComponentInChildren<Outline>(true);
  if (collidablePart) {
    collidableRestPosition_ = collidablePart->localPosition();
    collidableRestRotation_ = collidablePart->localRotation();
  }
}

void MovableController::Init(const MovableObjectData& data) {
  Data = data;
  const int angle = data.angle;
  SetEuler({0, float(angle), 0});
  // Without a kind the car is placed as a single 1x1 cell.
  const Vector2Int kind_size = data.movableObject ? data.movableObject->size : Vector2Int{1, 1};
  offset = Grid::PlacementOffset(angle, kind_size);
  SetPosition(Grid::CellCorner(data.position, CurrentLevelHeight("a car")) + offset + Grid::PlacementCorrection(angle));
  isMoving = false;
  speed = 0;
  movementDirection = Vector3::zero();
  IsInteractable = true;
  isCollisionMovement = false;
  DisableOutline();
}

void MovableController::Init(const State& state, const MovableObjectData& data) {
  Data = data;
  speed = state.speed;
  offset = state.offset;
  movementDirection = state.movementDirection;
  isMoving = state.isMoving;
  IsFinishing = state.isFinishing;
  isMovingBackwards = state.isMovingBackwards;
  finishSnap = state.finishSnap;
  // A finishing car resumes from the pose saved when its current stage began, not from where it
  // was caught. FinishRoute replays that stage from the start, and both turns derive their
  // circle's centre from the starting position and heading, so a mid-turn pose would shift the
  // whole arc.
  if (state.isFinishing) {
    SetPosition(finishSnap.position);
    SetEuler(finishSnap.euler);
    StartRoutine(FinishRoute());
  } else {
    SetPosition(state.position);
    SetEuler(state.euler);
  }
  // The snapshot holds no road; the resumed route needs just finishSnap.finishPosition.
  Road = nullptr;
  IsInteractable = true;
  isCollisionMovement = false;
  DisableOutline();
}

MovableController::State MovableController::CreateState() const {
  State state;
  state.position = Position();
  state.euler = Euler();
  state.speed = speed;
  state.offset = offset;
  state.movementDirection = movementDirection;
  state.isMoving = isMoving;
  state.isFinishing = IsFinishing;
  state.isMovingBackwards = isMovingBackwards;
  state.finishSnap = finishSnap;
  return state;
}

void MovableController::Disable() {
  gameObject()->SetActive(false);
  IsTilting = false;
  isCollisionMovement = false;
  isMoving = false;
  // Placement through Init(data) resets neither solved nor IsFinishing, so a reused car relies on
  // both being cleared here.
  solved = false;
  IsFinishing = false;
  // Tweens must be dead before the pose is restored, otherwise a running tilt or nudge could move
  // the part again.
  StopRoutinesAndMotion();
  RestoreCollidablePose();
  liftFade_.Restore();
  if (isAmbulance) {
    // The car's own routines are over; the spawner times the refresh of the ambulance counter.
    if (LevelObjectsSpawner* spawner = LevelObjectsSpawner::instance; spawner && spawner->isActiveAndEnabled()) {
      Invoke(
          spawner,
          [] {
            if (GameControllerCalls* game = GameControllerCalls::Instance()) game->RefreshUI(false);
          },
          0.2f);
    }
  }
}

// Leaves isMoving, isCollisionMovement and IsFinishing as they are; Disable clears those itself.
void MovableController::StopRoutinesAndMotion() {
  StopAllRoutines();
  ++motionGeneration_;
  isRedirecting_ = false;
  Tween::Kill(transform());
  if (collidablePart) Tween::Kill(collidablePart);
  magnetTween_.Kill();
  // A car stopped while hanging from the magnet goes back to its earlier parent, or to none if it
  // had none, so it doesn't travel with the magnet's next trip.
  if (carriedByMagnet_) {
    transform()->SetParent(parentBeforeMagnet_.get() ? &parentBeforeMagnet_->transform() : nullptr);
    carriedByMagnet_ = false;
  }
  // An arrow redirect switches the shape off for its duration; a stopped one must not leave it off.
  SetCollisionShapeEnabled(true);
}

void MovableController::RestoreCollidablePose() {
  if (!collidablePart) return;
  collidablePart->SetLocalPosition(collidableRestPosition_);
  collidablePart->SetLocalRotation(collidableRestRotation_);
}

void MovableController::SetCollisionShapeEnabled(bool enabled) {
  if (collisionShape) collisionShape->SetEnabled(enabled);
}

void MovableController::TryMove(Vector2 delta) {
  // A car on its way out is no longer the player's: a swipe would restart it from speed 0 in
  // the middle of its route (a turn at speed 0 never ends).
  if (IsFinishing) return;
  if (GameControllerCalls* game = GameControllerCalls::Instance(); game && !game->ShouldMovableStartMoving()) return;
  const Vector3 forward = Forward();
  float deciding;
  // The car's heading picks the axis, and the swipe's component across it is ignored. The
  // tolerance absorbs rounding, since a car turned 90 degrees may have a forward.z that is tiny
  // rather than exactly zero.
  if (std::fabs(forward.z) > 0.001f) {
    movementDirection = Vector3::forward();
    deciding = delta.y;
  } else {
    movementDirection = Vector3::right();
    deciding = delta.x;
  }
  // Delta is press minus current, so its sign is opposite to the drag. Dragging from y 300 up to
  // 420 gives -120 and keeps +z; dragging back down gives 120 and flips to -z. A delta of 0 counts
  // as the positive direction.
  if (deciding > 0) movementDirection = -movementDirection;
  // The exit route reads this to choose the turn, the overshoot past the edge and the side of the
  // waiting nudge.
  isMovingBackwards = !ApproximatelyEqual(movementDirection, forward);
  speed = 0;
  isMoving = true;
  ++moveCount_;
  FieldFeedback::ShortVibration();
}

void MovableController::FixedUpdate() {
  if (!isMoving) return;
  const float step = Time::fixedDeltaTime();
  // With the default values, full speed takes 18 / 40 = 0.45 s; a 0.02 s step adds 0.8, and the
  // cap stops the last step from overshooting 18.
  if (speed < maxSpeed) speed = std::min(speed + acceleration * step, maxSpeed);
  // Returning after the speed update lets a finishing car keep accelerating, because the exit
  // route moves it using this same speed.
  if (IsFinishing || isCollisionMovement) return;
  SetPosition(Position() + movementDirection * (speed * step));
}

void MovableController::EnableOutline() {
  if (outline) outline->SetEnabled(true);
}

void MovableController::DisableOutline() {
  if (outline) outline->SetEnabled(false);
}

// Reverses travel without touching speed or isMovingBackwards; a second call restores the first
// direction.
void MovableController::MoveBack() {
  isMoving = true;
  movementDirection = -movementDirection;
}

Vector3 MovableController::Position() const { return transform()->position(); }
void MovableController::SetPosition(Vector3 position) { transform()->SetPosition(position); }
Vector3 MovableController::Euler() const { return transform()->eulerAngles(); }
void MovableController::SetEuler(Vector3 degrees) { transform()->SetEulerAngles(degrees); }
Quaternion MovableController::Rotation() const { return transform()->rotation(); }
void MovableController::SetRotation(Quaternion rotation) { transform()->SetRotation(rotation); }
Vector3 MovableController::Forward() const { return transform()->forward(); }

int MovableController::KindLength() const { return Data.movableObject ? Data.movableObject->size.y : 0; }

// The position is the car's centre, so a kind of length 4 has its front 2 units ahead. Without a
// kind, both ends coincide with the centre.
Vector3 MovableController::ForwardPosition() const { return Position() + Forward() * (float(KindLength()) / 2.0f); }
Vector3 MovableController::BackPosition() const { return Position() - Forward() * (float(KindLength()) / 2.0f); }

}  // namespace gridlot
