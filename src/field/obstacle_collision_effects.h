#pragma once
// Optional hit feedback parts of an obstacle template: an animation by hit direction and a
// particle burst.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace gridlot {

class AnimationController;
class ParticleSystem;
class Transform;

// Four trigger parameters, one per side the obstacle was hit from.
class ObstacleCollisionAnimation final : public Component {
 public:
  static constexpr const char* kCollidedTrigger = "Collided Trigger";
  static constexpr const char* kCollided90Trigger = "Collided 90 Degrees Trigger";
  static constexpr const char* kCollided180Trigger = "Collided 180 Degrees Trigger";
  static constexpr const char* kCollided270Trigger = "Collided 270 Degrees Trigger";

  AnimationController* animator = nullptr;
  Transform* animatedPart = nullptr;  // swings towards the side that was hit

  // `hit` is the hit direction in the obstacle's own frame; other directions set no trigger.
  void PlayFor(Vector3 hit);

  void Awake() override;
};

class ObstacleCollisionParticle final : public Component {
 public:
  ParticleSystem* particle = nullptr;
  bool changeRotation = false;
  Vector3 initialRotation;  // the effect's local Euler angles at creation

  void Awake() override;
};

}  // namespace gridlot
