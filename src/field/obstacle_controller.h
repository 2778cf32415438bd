#pragma once
// One obstacle on the field. What it does follows from its template's authored fields: a static
// obstacle blocks and wobbles when hit; a moving one (the red/green bollards) runs its movement
// steps, timed by seconds or by the turn counter; a robot walks along its heading and turns
// round at whatever it meets; a redirecting arrow carries the trigger that turns cars.
//
// Files: obstacle_controller.cpp (placement, hit, freezing), obstacle_movement.cpp (movement
// steps), obstacle_robot.cpp (walking, turning round).
#include <vector>

#include "content/obstacle_data.h"
#include "content/obstacle_model.h"
#include "field/animation_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/tween_handle.h"

namespace gridlot {

class BoxCollider;
class ObstacleCollisionAnimation;
class ObstacleCollisionParticle;
class Rigidbody;
class Transform;

class ObstacleController final : public Component {
 public:
  using MovementData = ObstacleMovementData;
  using MovementDurationType = gridlot::MovementDurationType;

  // Authored on the template, in declaration order.
  Transform* collidablePart = nullptr;  // wobbles when hit
  ObstacleCollisionAnimation* collisionAnimation = nullptr;
  ObstacleCollisionParticle* collisionParticle = nullptr;
  bool isMoving = false;                 // runs movementData
  Transform* movablePart = nullptr;      // what the movement steps move
  BoxCollider* blockingCollider = nullptr;  // blocks cars, layer 9
  std::vector<MovementData> movementData;
  bool isRedGreenBollard = false;
  bool robotMoving = false;
  bool isRobot = false;
  float robotSpeed = 1.0f;  // cells per second
  bool isRobotTurningAround = false;
  Rigidbody* rb = nullptr;
  Vector3 robotCurrentDirection;
  Vector3 originalPosition;
  AnimationController* robotAnimator = nullptr;
  AnimationClip robotAttackAnimation;
  bool isRedirectingArrow = false;
  bool IsTilting = false;
  ObstacleData Data;
  Vector3 offset;  // centre minus anchor corner

  // Places the obstacle on its cell (the current level's height) and starts its behaviour.
  void Init(const ObstacleData& obstacleData);
  void Disable();
  void Collide(Vector3 direction);
  void RobotSetMoving(bool moving);

  // Whether a moving obstacle is between a turn that ended its step and the end of the next
  // step's move (bollards about to switch, or switching). False for everything else.
  bool IsSwitching() const;

  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Vector3 EulerAngles() const;
  void SetEulerAngles(Vector3 degrees);
  Quaternion Rotation() const;

  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider* other) override;

 private:
  Routine Movement();
  void TurnRound();
  void SetBlocking(bool blocking);

  // A turn ended the current step and the next step's move has not finished yet.
  bool switchPending_ = false;
  uint64_t turnGeneration_ = 0;  // bumped by Disable: a turn-round begun before does nothing
};

}  // namespace gridlot
