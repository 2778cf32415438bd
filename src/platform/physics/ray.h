#pragma once
// A ray for queries, and what a ray cast reports.
#include "platform/engine/math.h"

namespace gridlot {

class Collider;
class Rigidbody;
class Transform;

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length (normalised on construction)

  Ray() : direction(Vector3::forward()) {}
  Ray(Vector3 ray_origin, Vector3 ray_direction) : origin(ray_origin), direction(ray_direction.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  Transform* transform = nullptr;  // the body's transform when there is one, else the collider's
  Vector3 point;                   // world position of the hit
  Vector3 normal;                  // surface normal at the hit, unit length
  float distance = 0;              // from the ray's origin along its direction
};

}  // namespace gridlot
