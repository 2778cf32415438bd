#pragma once
// Internal to the physics library: what stands for each collider and body inside Bullet.
//
// Every Rigidbody is one btRigidBody whose shape is a compound of the solid colliders that
// belong to it (its object's and its children's). Every other collider is an object of its
// own: triggers (kinematic when they belong to a body, following its transform) and solid
// shapes without a body (static, moved only by their transform).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"

namespace gridlot {

class Collider;
class Rigidbody;
struct BodyProxy;

// User index of a Bullet object: which proxy its user pointer is.
enum BulletObjectKind : int { kStandaloneCollider = 1, kBodyObject = 2 };

struct ColliderProxy {
  Collider* collider = nullptr;
  uint64_t id = 0;                // stable key of contact pairs
  size_t slot = 0;                // index in the world's collider list
  bool changed = true;            // parameters changed since the shape was built
  bool placed = false;            // in Bullet: as a standalone object or a compound child
  BodyProxy* body = nullptr;      // compound owner of a solid shape, else null
  Rigidbody* follows = nullptr;   // the body a standalone trigger moves with
  bool placedAsTrigger = false;
  int childIndex = -1;            // in the owner's compound
  int layer = 0;                  // layer the shape was filtered with
  unsigned long seenVersion = ~0ul;
  btVector3 halfExtents{0, 0, 0};
  btTransform localPose = btTransform::getIdentity();  // in the owner's frame (compound child)
  std::unique_ptr<btBoxShape> shape;
  std::unique_ptr<btCollisionObject> object;  // standalone only
};

struct BodyProxy {
  Rigidbody* rigidbody = nullptr;
  size_t slot = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> children;  // by compound child index
  bool compoundChanged = false;
  int group = 0;
  int mask = 0;
  unsigned long seenVersion = ~0ul;
  btTransform lastPose = btTransform::getIdentity();  // pose last pushed to or read from Bullet
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  btVector3 movePosition{0, 0, 0};
  btQuaternion moveRotation = btQuaternion::getIdentity();
  bool writeBackAfterStep = false;  // a MovePosition/MoveRotation target is due on the transform
};

inline int LayerBit(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }

inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace gridlot
