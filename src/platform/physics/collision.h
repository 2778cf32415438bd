#pragma once
// What OnCollisionEnter receives: the other side of a new contact, seen from the receiver.
#include <vector>

#include "platform/engine/math.h"

namespace gridlot {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;       // world position, midway between the two surfaces
  Vector3 normal;      // unit length, from the other collider towards the receiver's
  float separation = 0;  // negative while the shapes overlap, 0 when they only touch
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the body the other collider belongs to, if any
  // The other body's object when it has a body, else the other collider's own object (as the
  // engine the game was written for); the other collider's object is collider->gameObject().
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;    // gameObject's transform
  // The receiver's velocity minus the other's at the first contact point. Bodies moved by
  // setting their transform have no velocity; MovePosition on a kinematic body gives one.
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(index); }
};

}  // namespace gridlot
