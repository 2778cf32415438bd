// Contacts of a driving car: the snap back to the last whole cell, the bump-back, the tilt of
// the car that was hit, redirecting arrows and the robot knock-away.
#include <cmath>

#include "field/camera_controller.h"
#include "field/field_feedback.h"
#include "field/field_tags.h"
#include "field/movable_controller.h"
#include "field/obstacle_controller.h"
#include "field/session_calls.h"
#include "field/tilt_animation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace gridlot {

namespace {

constexpr float kBumpDistance = 0.3f;      // how far the bump-back swings into what was hit
constexpr float kBumpHalfSeconds = 0.075f;  // each half of the bump-back
constexpr double kRedirectGuardSeconds = 1.0;
constexpr float kImpactSeconds = 0.25f;
constexpr float kCarImpactShake = 0.12f;       // world units the view swings on a car bump
constexpr float kObstacleImpactShake = 0.07f;
constexpr float kRobotImpactShake = 0.2f;
constexpr float kRobotKnockSpeed = 1.5f;  // units per second, away from the robot
constexpr float kRobotKnockLift = 3.5f;   // units per second up: a hop of about 0.6
constexpr float kRobotKnockSpin = 5.0f;   // radians per second, rolling away from the robot
constexpr float kSidewaysRedirectSeconds = 0.3f;
constexpr float kStraightRedirectSeconds = 0.1f;
constexpr float kStraightRedirectBackOff = 0.2f;

void AddMissionBump(MissionType type) {
  if (GameControllerCalls* game = GameControllerCalls::Instance()) {
    game->AddValueToMission(type, 1);
    game->RefreshMissionRedDot();
  }
}

// Searches upwards because the object that was hit may be a child of the one carrying the
// controller.
ObstacleController* ObstacleOf(GameObject* object) {
  return object ? object->GetComponentInParent<ObstacleController>() : nullptr;
}

}  // namespace

void MovableController::PlayImpact(float shake) {
  impactTween_.Kill(true);  // a second bump starts from the car's own look
  Ref<GameObject> part = collidablePart ? collidablePart->gameObject() : nullptr;
  Ref<MeshRenderer> flashed = movableRenderer;
  const Color own = movableRenderer ? movableRenderer->material()->color() : Color::White();
  impactTween_ = Tween::Value(0.0f, 1.0f, kImpactSeconds, [part, flashed, own](float t) {
                   // The swing is 0 at both ends, so the part finishes at scale 1. Halfway, at t =
                   // 0.5, it is 0.5, giving a width of 1.05 and a height of 0.93. The flash starts
                   // at 55% white and fades evenly to the car's own colour.
                   const float swing = std::sin(t * Mathf::PI) * (1 - t);
                   if (GameObject* squashed = part.get()) squashed->transform().SetLocalScale(Vector3{1 + 0.1f * swing, 1 - 0.14f * swing, 1 + 0.1f * swing});
                   if (MeshRenderer* body = flashed.get()) body->material()->SetColor(Color::Lerp(own, Color::White(), 0.55f * (1 - t)));
                 }).SetTarget(gameObject());
  if (CameraController* view = CameraController::instance) view->Shake(shake);
}

// Only a car that is driving and not yet on its exit route handles the contact. First the thing
// that was hit reacts, then this car is stopped, snapped to its cell and swung through the
// bump-back.
void MovableController::OnCollisionEnter(const Collision& collision) {
  if (!isMoving || IsFinishing) return;
  GameObject* other = collision.gameObject;
  const bool onObstacleLayer = other && other->layer == kObstacleLayer;
  if (onObstacleLayer) {
    if (ObstacleController* obstacle = ObstacleOf(other); obstacle && !obstacle->IsTilting) {
      if (obstacle->isRobot) {
        if (GameControllerCalls* game = GameControllerCalls::Instance()) StartRoutine(game->HitRobotLose(this, obstacle));
      } else {
        obstacle->Collide(movementDirection);
        AddMissionBump(MissionType::BumbObstacle);
      }
    }
  } else if (!(collision.collider && collision.collider->gameObject()->CompareTag(kWorldSpaceButtonTag))) {
    MovableController* car = other ? other->GetComponent<MovableController>() : nullptr;
    // A car that is itself driving is not tilted, nor is one whose tilt is still running.
    if (car && !car->IsTilting && !car->isMoving) car->Collide(movementDirection);
  }
  // During a bump-back the car still makes others react, but must not snap or start a second
  // bump-back on top of the first.
  if (isCollisionMovement) return;

  PlayImpact(onObstacleLayer ? kObstacleImpactShake : kCarImpactShake);
  if (onObstacleLayer) {
    FieldFeedback::Play(FieldSound::ObstacleHit);
  } else {
    if (hitParticle) {
      Transform* effect = hitParticle->transform();
      Vector3 local = effect->localPosition();
      // The sign is forced from the driving direction instead of flipped, so repeated bumps in the
      // same direction keep the effect at the same end.
      local.z = isMovingBackwards ? -std::fabs(local.z) : std::fabs(local.z);
      effect->SetLocalPosition(local);
      hitParticle->Play();
    }
    FieldFeedback::Play(FieldSound::Horn);
    AddMissionBump(MissionType::BumbCar);
  }

  if (rb) rb->SetVelocity(Vector3::zero());
  // Clearing isMoving is put off to the next physics step, so that further contacts reported in
  // this step still pass the check at the top and let their objects react.
  StartRoutine(ClearMovingAfterNextStep(moveCount_));
  // Must come before the bump-back, which takes the current position as the place to return to.
  SnapToGrid(movementDirection / 3.0f);
  isCollisionMovement = true;
  StartRoutine(BumpBack());
  FieldFeedback::ShortVibration();
}

void MovableController::SnapToGrid(Vector3 anchorBias) {
  Vector3 anchor = Position() - offset;
  // The bias pulls the rounding back against the motion, so the car enters the next cell only when
  // it is over five sixths of the way there. Driving towards +x with a bias of 1/3, an anchor at
  // 4.7 becomes 4.37 and rounds to 4, while 4.9 becomes 4.57 and rounds to 5.
  anchor.x = float(Mathf::RoundToInt(anchor.x - anchorBias.x));
  anchor.z = float(Mathf::RoundToInt(anchor.z - anchorBias.z));
  anchor.y = 0;
  SetPosition(anchor + offset);
}

Routine MovableController::ClearMovingAfterNextStep(uint64_t move) {
  co_await WaitForFixedUpdate{};
  // A swipe that came in meanwhile keeps its car driving (it starts once the bump-back ends).
  if (moveCount_ == move) isMoving = false;
}

Routine MovableController::BumpBack() {
  const Vector3 origin = Position();
  const Vector3 swing = origin + movementDirection * kBumpDistance;
  float t = 0;
  while (t < kBumpHalfSeconds) {
    t += Time::deltaTime();
    // The share is not clamped, so the last frame can overshoot: with frames of 0.016 seconds t
    // ends at 0.08, and the swing reaches 0.32 instead of 0.3. The way back therefore starts from
    // the position actually reached.
    SetPosition(origin + (swing - origin) * (t / kBumpHalfSeconds));
    co_await WaitForNextFrame{};
  }
  const Vector3 turned = Position();
  t = 0;
  while (t < kBumpHalfSeconds) {
    t += Time::deltaTime();
    SetPosition(turned + (origin - turned) * (t / kBumpHalfSeconds));
    co_await WaitForNextFrame{};
  }
  // Removes the same kind of overshoot from the way back, so the car ends exactly on its cell.
  SetPosition(origin);
  isCollisionMovement = false;
}

void MovableController::Collide(Vector3 direction) {
  // Set before the routine starts, so that other contacts are turned away at once. The flag's
  // address goes along to the tilt routine.
  IsTilting = true;
  const float heading = Euler().y;
  const float a = TiltFactorA(heading);
  const float b = TiltFactorB(heading);
  StartRoutine(PlayTiltAnimation(collidablePart, transform(), 0.0f, {direction.z * a, 0, direction.x * b},
                                 CurrentCollisionSteps(), &IsTilting));
}

void MovableController::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()->CompareTag(kRoadTag)) return;
  if (!isMoving || IsFinishing || isCollisionMovement) return;
  TouchRoad(other->gameObject());
}

// Handled on stay, not only on entry, so an arrow that was ignored during a bump-back can still
// act on later steps while the car is on it.
void MovableController::OnTriggerStay(Collider* other) {
  if (!other || !other->gameObject()->CompareTag(kRedirectingArrowTag)) return;
  if (!isMoving || IsFinishing || isCollisionMovement) return;
  RedirectBy(other);
}

void MovableController::RedirectBy(Collider* arrow) {
  const double now = Time::realtimeSinceStartup();
  // After a redirect at 10.0 seconds, arrows are ignored up to and including 11.0. The guard is
  // per car, not per arrow, so a different arrow is ignored as well.
  if (now - lastTimeHitRedirectingArrow <= kRedirectGuardSeconds) return;
  lastTimeHitRedirectingArrow = now;

  ObstacleController* arrowObstacle = ObstacleOf(arrow->gameObject());
  Transform* arrowTransform = arrowObstacle ? arrowObstacle->transform() : arrow->transform();
  const Vector3 f = arrowTransform->forward().normalized();
  const float arrowDepth = arrow->bounds().size().z;
  const float carDepth = collisionShape ? collisionShape->bounds().size().z : 0.0f;

  Ref<MovableController> self(this);
  const uint64_t generation = motionGeneration_;
  // The tweens finish later, when the car may have been destroyed or its motion replaced. A
  // changed generation makes their callbacks leave the car alone.
  auto still_mine = [self, generation] { return self && self->motionGeneration_ == generation; };

  // With isMoving off, the contact and trigger handlers ignore the car until the tween's callback
  // turns it on again.
  isMoving = false;
  isRedirecting_ = true;
  SetCollisionShapeEnabled(false);
  // Only a car crossing the arrow's line needs turning. One driving along it, in either direction,
  // takes the other branch.
  if (!ApproximatelyEqual(movementDirection, f) && !ApproximatelyEqual(movementDirection, -f)) {
    Tween::Rotate(transform(), Quaternion::LookRotation(f), kSidewaysRedirectSeconds).SetEase(Ease::Linear);
    // Lines up the rear edges of car and arrow along f: with depths of 2 and 1 the centre moves
    // 0.5 forward, so the car spans -0.5 to 1.5 and the arrow -0.5 to 0.5.
    const Vector3 q = arrowTransform->position() + f * (carDepth / 2 - arrowDepth / 2);
    Vector3 anchor = q - offset;
    // The same biased rounding as in SnapToGrid, using the old direction, since movementDirection
    // changes only once the move is complete.
    anchor.x = float(Mathf::RoundToInt(anchor.x - movementDirection.x / 3));
    anchor.z = float(Mathf::RoundToInt(anchor.z - movementDirection.z / 3));
    anchor.y = 0;
    Tween::Move(transform(), anchor + offset, kSidewaysRedirectSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([self, f, still_mine] {
          if (!still_mine()) return;
          self->isRedirecting_ = false;
          self->isMoving = true;
          self->movementDirection = f;
          self->isMovingBackwards = !ApproximatelyEqual(f, self->Forward());
          self->SetCollisionShapeEnabled(true);
        });
    lastTimeHitRedirectingArrow = now;
  } else {
    // A car already going the arrow's way steps back 0.2 and drives on. One coming against it
    // slides 0.2 further, then leaves along f without turning, so its forward and backward driving
    // swap.
    Tween::Move(transform(), Position() - f * kStraightRedirectBackOff, kStraightRedirectSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([self, f, still_mine] {
          if (!still_mine()) return;
          self->isRedirecting_ = false;
          self->movementDirection = f;
          self->isMovingBackwards = !ApproximatelyEqual(f, self->Forward());
          self->isMoving = true;
          self->SetCollisionShapeEnabled(true);
        });
  }
}

void MovableController::HitByRobot(ObstacleController* robot) {
  Vector3 away = robot ? Position() - robot->transform()->position() : -Forward();
  away.y = 0;
  // If robot and car share the same spot on the ground there is no direction to normalise, so the
  // car is thrown backwards instead.
  away = away.sqrMagnitude() > 1e-6f ? away.normalized() : -Forward();
  if (rb) {
    // A hop and a roll away from the robot that lands on the lot, so the player sees the
    // crash; a plain shove would throw the car out of the picture.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationY);
    rb->SetUseGravity(true);
    rb->AddForce(away * kRobotKnockSpeed + Vector3::up() * kRobotKnockLift, ForceMode::VelocityChange);
    // The cross product gives the level axis at right angles to the throw: for away = (1, 0, 0) it
    // is (0, 0, -1), which rolls the car towards +x. VelocityChange ignores mass, so the constants
    // act directly as speeds.
    rb->AddTorque(Vector3::Cross(Vector3::up(), away) * kRobotKnockSpin, ForceMode::VelocityChange);
  }
  if (hitParticle) {
    hitParticle->transform()->SetPosition(Position() - away * 0.5f + Vector3::up() * 0.4f);
    hitParticle->Play();
  }
  PlayImpact(kRobotImpactShake);
  FieldFeedback::Play(FieldSound::ObstacleHit);
}

// Undoes the physics settings of HitByRobot only; the car's position and rotation are not put back
// here.
void MovableController::RecoverFromBeingHitByRobot() {
  if (!rb) return;
  rb->SetConstraints(RigidbodyConstraints::FreezeAll);
  rb->SetUseGravity(false);
}

}  // namespace gridlot
