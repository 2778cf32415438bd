/*
 * Places an obstacle on the grid, answers hits, and freezes or releases it. Init poses the object
 * first and then starts the movement routine or the robot's walk; Disable stops what is running
 * and resets the flags for the next Init. Collide raises IsTilting and hands it to the tilt
 * routine, which lowers it at its end.
 */
#include "field/obstacle_controller.h"

#include "content/grid.h"
#include "content/level.h"
#include "field/obstacle_collision_effects.h"
#include "field/session_calls.h"
#include "field/tilt_animation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/tween.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace gridlot {

void ObstacleController::Init(const ObstacleData& obstacleData) {
  Data = obstacleData;
  const int angle = obstacleData.angle;
  SetEulerAngles({0, float(angle), 0});
  const Vector2Int kind_size = obstacleData.obstacle ? obstacleData.obstacle->size : Vector2Int{1, 1};
  offset = Grid::PlacementOffset(angle, kind_size);
  SetPosition(Grid::CellCorner(obstacleData.position, CurrentLevelHeight("an obstacle")) + offset +
              Grid::PlacementCorrection(angle));
  // Movement reads a step before it checks for an empty list, so it must not start without steps.
  if (isMoving && !movementData.empty()) StartRoutine(Movement());
  if (isRobot) {
    if (!rb) rb = gameObject()->GetComponent<Rigidbody>();
    // A robot frozen when the last level ended must walk and block again.
    RobotSetMoving(true);
    // Taken after the rotation is set, so the walk follows the placed heading; the velocity comes
    // after RobotSetMoving has made the body non-kinematic.
    robotCurrentDirection = transform()->forward().normalized();
    if (rb) rb->SetVelocity(robotCurrentDirection * robotSpeed);
  }
  originalPosition = Position();
  IsTilting = false;
}

// A stopped tilt routine never reaches its own reset of IsTilting, hence the one here. The new
// generation disarms callbacks of tweens already begun, including one on a separate movable part,
// which the Kill on this transform does not cover.
void ObstacleController::Disable() {
  IsTilting = false;
  StopAllRoutines();
  switchPending_ = false;
  ++turnGeneration_;
  isRobotTurningAround = false;
  Tween::Kill(transform());
}

void ObstacleController::Collide(Vector3 direction) {
  IsTilting = true;
  const float heading = EulerAngles().y;
  const float a = TiltFactorA(heading);
  const float b = TiltFactorB(heading);
  // Stands for direction.z == -1, and for any direction that matches none of the exact tests
  // below.
  float hit_heading = 180;
  if (direction.x == 1) {
    hit_heading = 90;
  } else if (direction.x == -1) {
    hit_heading = 270;
  } else if (direction.z == 1) {
    hit_heading = 0;
  }
  const Vector3 hit_euler{0, hit_heading, 0};
  if (collisionAnimation) {
    // Subtracting the obstacle's heading gives the side in its own frame: for a hit along +x (90),
    // an obstacle facing 90 passes (0, 0, -1) and one facing 270 passes (0, 0, 1).
    collisionAnimation->PlayFor(Quaternion::Euler(hit_euler - EulerAngles()) * Vector3(0, 0, -1));
  }
  if (collisionParticle && collisionParticle->particle) {
    if (collisionParticle->changeRotation) {
      collisionParticle->particle->transform()->SetEulerAngles(collisionParticle->initialRotation + hit_euler);
    }
    collisionParticle->particle->Play();
  }
  // The routine keeps writing over later frames, so the part and this component must outlive it.
  StartRoutine(PlayTiltAnimation(collidablePart, transform(), 180.0f, {direction.z * a, 0, direction.x * b},
                                 CurrentCollisionSteps(), &IsTilting));
}

void ObstacleController::RobotSetMoving(bool moving) {
  if (!rb) rb = gameObject()->GetComponent<Rigidbody>();
  robotMoving = moving;
  if (moving) {
    if (rb) rb->SetIsKinematic(false);
    SetBlocking(true);
  } else {
    if (rb) {
      // robotMoving is already false here, so Update will not set the velocity again.
      rb->SetVelocity(Vector3::zero());
      rb->SetIsKinematic(true);
    }
    SetBlocking(false);
  }
}

void ObstacleController::SetBlocking(bool blocking) {
  if (blockingCollider) blockingCollider->SetEnabled(blocking);
}

bool ObstacleController::IsSwitching() const { return switchPending_; }

Vector3 ObstacleController::Position() const { return transform()->position(); }
void ObstacleController::SetPosition(Vector3 position) { transform()->SetPosition(position); }
Vector3 ObstacleController::EulerAngles() const { return transform()->eulerAngles(); }
void ObstacleController::SetEulerAngles(Vector3 degrees) { transform()->SetEulerAngles(degrees); }
Quaternion ObstacleController::Rotation() const { return transform()->rotation(); }

}  // namespace gridlot
