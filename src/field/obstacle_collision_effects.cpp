/*
 * Turns a hit into visible feedback. On waking, each component looks up a reference the template
 * left empty; later ObstacleController::Collide passes the hit, in the obstacle's own frame, to
 * PlayFor, and plays the particle itself.
 */
#include "field/obstacle_collision_effects.h"

#include "field/animation_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/tween.h"

namespace gridlot {

namespace {
constexpr float kSwingDegrees = 14.0f;
constexpr float kSwingSeconds = 0.35f;
}  // namespace

void ObstacleCollisionAnimation::Awake() {
  if (!animator) animator = gameObject()->GetComponent<AnimationController>();
}

void ObstacleCollisionAnimation::PlayFor(Vector3 hit) {
  const char* trigger = nullptr;
  Vector3 swing;
  // Compared with a tolerance, because the caller gets the vector from a quaternion product, which
  // need not give exact zeros and ones.
  if (ApproximatelyEqual(hit, {0, 0, -1})) {
    trigger = kCollided180Trigger;
    swing = {kSwingDegrees, 0, 0};
  } else if (ApproximatelyEqual(hit, {0, 0, 1})) {
    trigger = kCollidedTrigger;
    swing = {-kSwingDegrees, 0, 0};
  } else if (ApproximatelyEqual(hit, {-1, 0, 0})) {
    trigger = kCollided90Trigger;
    swing = {0, 0, kSwingDegrees};
  } else if (ApproximatelyEqual(hit, {1, 0, 0})) {
    trigger = kCollided270Trigger;
    swing = {0, 0, -kSwingDegrees};
  }
  if (!trigger) return;
  if (animator) animator->SetTrigger(trigger);
  if (animatedPart) Tween::PunchRotation(animatedPart, swing, kSwingSeconds, 4, 0.5f);
}

void ObstacleCollisionParticle::Awake() {
  if (!particle) particle = gameObject()->GetComponentInChildren<ParticleSystem>(true);
  // Read once, so each hit adds its heading to the same base and not to the previous hit's result.
  if (particle) initialRotation = particle->transform()->localEulerAngles();
}

}  // namespace gridlot
