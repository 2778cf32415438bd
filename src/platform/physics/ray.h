#pragma once
// What a ray cast reports (the ray itself is the engine's).
#include "platform/engine/math.h"
#include "platform/engine/ray.h"

namespace gridlot {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  Transform* transform = nullptr;  // the body's transform when there is one, else the collider's
  Vector3 point;                   // world position of the hit
  Vector3 normal;                  // surface normal at the hit, unit length
  float distance = 0;              // from the ray's origin along its direction
};

}  // namespace gridlot
