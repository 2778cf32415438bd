// A robot walks along its heading and turns round at anything it meets but a driving car
// (whose own contact starts the robot-hit loss) and the floor, and at any trigger volume.
#include "field/field_tags.h"
#include "field/movable_controller.h"
#include "field/obstacle_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace gridlot {

namespace {
constexpr float kTurnSeconds = 0.1f;
constexpr float kStepAwaySeconds = 0.1f;
}  // namespace

// Sets the velocity anew each frame, so a contact cannot leave the robot slowed or deflected. It
// stays out during a turn, when the tweens of TurnRound drive the transform.
void ObstacleController::Update() {
  if (!isRobot || !robotMoving || isRobotTurningAround) return;
  if (rb) rb->SetVelocity(robotCurrentDirection * robotSpeed);
  // A zero vector has no heading to look along.
  if (robotCurrentDirection.sqrMagnitude() > 0) transform()->SetRotation(Quaternion::LookRotation(robotCurrentDirection));
}

void ObstacleController::OnCollisionEnter(const Collision& collision) {
  if (!isRobot || !robotMoving || isRobotTurningAround) return;
  GameObject* other = collision.gameObject;
  if (!other) return;
  // The touched collider may sit on another object than the one the collision reports, so both are
  // checked for the floor tag.
  if (collision.collider && collision.collider->gameObject()->CompareTag(kFloorTag)) return;
  if (other->CompareTag(kFloorTag)) return;
  if (MovableController* car = other->GetComponent<MovableController>(); car && car->isMoving) return;
  TurnRound();
}

void ObstacleController::OnTriggerEnter(Collider* other) {
  if (!isRobot || !robotMoving || isRobotTurningAround) return;
  TurnRound();
}

// Turns for 0.1 s, then steps away for 0.1 s. The flag stays up throughout, so a further contact
// cannot start a second turn and reverse the heading twice.
void ObstacleController::TurnRound() {
  if (rb) rb->SetVelocity(Vector3::zero());
  isRobotTurningAround = true;
  SetBlocking(false);
  Ref<ObstacleController> self(this);
  const uint64_t generation = turnGeneration_;
  auto still_mine = [self, generation] { return self && self->turnGeneration_ == generation; };
  Tween::Rotate(transform(), Vector3(0, 180, 0), kTurnSeconds)
      .SetRelative()
      .OnComplete([self, still_mine] {
        // After Disable or destruction nothing may be touched: Disable has already lowered the
        // flag, and a later Init may have placed the robot anew.
        if (!still_mine()) return;
        self->robotCurrentDirection = -self->robotCurrentDirection;
        // Covers 0.2 s of walking in 0.1 s: at speed 1 and x = 3, now heading towards -x, the
        // robot ends at x = 2.8 before it blocks again.
        const Vector3 away = self->Position() + self->robotCurrentDirection * (self->robotSpeed / 5.0f);
        Tween::Move(self->transform(), away, kStepAwaySeconds).SetEase(Ease::Linear).OnComplete([self, still_mine] {
          if (!still_mine()) return;
          self->isRobotTurningAround = false;
          self->SetBlocking(true);
        });
      });
}

}  // namespace gridlot
