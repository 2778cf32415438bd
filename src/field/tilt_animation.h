#pragma once
// The tilt a car or an obstacle plays when it is hit, driven by the tuning's collision steps.
#include <vector>

#include "content/collision_data.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

namespace gridlot {

class Transform;

// For each step in order, eases `part`'s local Euler angles from where the last step left them
// to Q · rotation × step.offset over step.duration, Q being the heading (the owner's Euler y
// plus `headingOffset` degrees) at the step's start. Then restores the part's rotation and
// clears *isTilting. Run it as a routine of the component that owns `part` and `isTilting`.
Routine PlayTiltAnimation(Transform* part, Transform* owner, float headingOffset, Vector3 rotation,
                          std::vector<CollisionData> steps, bool* isTilting);

// The steps of the registered game controller's tuning; empty without one.
std::vector<CollisionData> CurrentCollisionSteps();

// The tilt sign factors of a hit: a = 1 when the heading is 90 or 270, else -1; b = 1 when it
// is 0 or 180, else -1. Headings within a thousandth of a degree of those count as equal.
float TiltFactorA(float heading);
float TiltFactorB(float heading);

}  // namespace gridlot
