/*
 * Wobbles a part through the configured collision steps after a hit. The caller builds a rotation
 * axis with the two tilt factors and passes it with the steps to PlayTiltAnimation, which eases
 * from step to step, restores the resting pose and lowers the caller's flag.
 */
#include "field/tilt_animation.h"

#include <cmath>

#include "content/game_configurations.h"
#include "field/session_calls.h"
#include "platform/engine/easing.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace gridlot {

namespace {

// Euler angles in [0, 360) read back from a rotation become signed, so a small tilt eases
// from 0 and not from 359.99.
Vector3 Signed(Vector3 euler) {
  return {Mathf::DeltaAngle(0, euler.x), Mathf::DeltaAngle(0, euler.y), Mathf::DeltaAngle(0, euler.z)};
}

// Quaternion round trips give 89.99999 for 90; the headings compared here are whole degrees.
bool HeadingIs(float heading, float degrees) {
  // DeltaAngle takes the short way round, so 359.9999 also counts as 0.
  return std::fabs(Mathf::DeltaAngle(heading, degrees)) < 1e-3f;
}

}  // namespace

float TiltFactorA(float heading) { return HeadingIs(heading, 90) || HeadingIs(heading, 270) ? 1.0f : -1.0f; }
float TiltFactorB(float heading) { return HeadingIs(heading, 180) || HeadingIs(heading, 0) ? 1.0f : -1.0f; }

// Without a game or configuration the list is empty: the part stays still and the tilt flag drops
// at once.
std::vector<CollisionData> CurrentCollisionSteps() {
  GameControllerCalls* game = GameControllerCalls::Instance();
  const GameConfigurations* configurations = game ? game->gameConfigurations() : nullptr;
  return configurations ? configurations->collisionData : std::vector<CollisionData>{};
}

// The steps are taken by value because the routine outlives the call; `owner` and `isTilting` must
// stay valid until it ends.
Routine PlayTiltAnimation(Transform* part, Transform* owner, float headingOffset, Vector3 rotation,
                          std::vector<CollisionData> steps, bool* isTilting) {
  if (part) {
    const Quaternion rest = part->localRotation();
    Vector3 current = Signed(part->localEulerAngles());
    for (const CollisionData& step : steps) {
      const float heading = owner->eulerAngles().y + headingOffset;
      // For a heading of 0, an offset of 180 and rotation (-1, 0, 0), the axis becomes (1, 0, 0)
      // before scaling by the step's offset.
      const Vector3 target = Quaternion::Euler(0, heading, 0) * rotation * step.offset;
      Vector3 last = current;
      // A step without duration jumps to its target and skips the loop, which would divide by
      // zero.
      if (step.duration <= 0) {
        last = target;
        part->SetLocalEulerAngles(last);
      }
      for (float t = 0; t < step.duration;) {
        t += Time::deltaTime();
        last = current + (target - current) * Evaluate(step.easeFunction, t / step.duration);
        part->SetLocalEulerAngles(last);
        co_await WaitForNextFrame{};
      }
      // The last frame can pass the end (0.04 s frames in a 0.1 s step reach 1.2), so the next
      // step starts from the angles actually set.
      current = last;
    }
    part->SetLocalRotation(rest);
  }
  *isTilting = false;
}

}  // namespace gridlot
