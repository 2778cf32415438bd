// The movement steps of a moving obstacle (the red/green bollards): each step moves the movable
// part and switches the blocking shape, then lasts a fixed time or until the turn counter has
// the step's residue, plus one second.
#include "field/obstacle_controller.h"
#include "field/movable_controller.h"
#include "field/session_calls.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"

namespace gridlot {

namespace {

constexpr float kBlockedRetrySeconds = 0.1f;
constexpr float kAfterTurnSeconds = 1.0f;

int CurrentTurn() {
  GameControllerCalls* game = GameControllerCalls::Instance();
  return game ? game->turn() : 0;
}

}  // namespace

Routine ObstacleController::Movement() {
  if (!enabled()) co_return;
  size_t index = 0;
  while (true) {
    if (index >= movementData.size()) {
      if (!enabled()) co_return;
      index = 0;
    }
    const MovementData step = movementData[index];
    if (blockingCollider && !blockingCollider->enabled() && step.isInteractable) {
      // A bollard never rises under a car: wait until no car stands in its box.
      const Vector3 centre = Position() + blockingCollider->center();
      const Vector3 half_extents = blockingCollider->size() / 2.0f;
      while (Physics::CheckBox(centre, half_extents, Rotation(), LayerMask::Of(kCarLayer))) {
        switchPending_ = false;  // nothing changes until the car has gone
        co_await WaitForSeconds{kBlockedRetrySeconds};
      }
    }
    if (movablePart) {
      Ref<ObstacleController> self(this);
      const uint64_t generation = turnGeneration_;
      Tween::LocalMove(movablePart, step.position, step.duration)
          .SetEase(step.easeFunction)
          .OnComplete([self, generation] {
            if (self && self->turnGeneration_ == generation) self->switchPending_ = false;
          });
      if (step.duration <= 0) switchPending_ = false;
    } else {
      switchPending_ = false;
    }
    SetBlocking(step.isInteractable);
    if (step.durationType == MovementDurationType::fixedDuration) {
      co_await WaitForSeconds{step.duration};
      co_await WaitForNextFrame{};
    } else {
      // Named: g++ 12 destroys a braced temporary awaitable twice across the suspension.
      const WaitUntil turn_reached{[step] { return step.CheckStartMovement(CurrentTurn()); }};
      co_await turn_reached;
      switchPending_ = true;
      co_await WaitForSeconds{kAfterTurnSeconds};
      co_await WaitForNextFrame{};
    }
    ++index;
  }
}

}  // namespace gridlot
