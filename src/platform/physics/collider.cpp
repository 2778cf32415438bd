/*
 * Ties a shape's life as a component to its place in the physics world, and works out its body and
 * bounds from the transforms on every call, keeping no cached copy.
 */
#include "platform/physics/collider.h"

#include "platform/engine/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace gridlot {

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!gameObject()) return nullptr;
  for (const Transform* node = transform(); node; node = node->parent()) {
    Rigidbody* body = node->gameObject()->GetComponent<Rigidbody>();
    if (body && body->isActiveAndEnabled()) return body;
  }
  return nullptr;
}

// Each world extent sums how far the box's three turned half axes reach along that world axis.
// Half extents (2, 1, 1) turned 90 degrees about up give (1, 1, 2).
Bounds Collider::bounds() const {
  OrientedBox box = worldBox();
  Vector3 axes[3] = {box.rotation * Vector3::right(), box.rotation * Vector3::up(),
                     box.rotation * Vector3::forward()};
  Vector3 extents;
  for (int world_axis = 0; world_axis < 3; ++world_axis) {
    extents[world_axis] = std::fabs(axes[0][world_axis]) * box.halfExtents.x +
                          std::fabs(axes[1][world_axis]) * box.halfExtents.y +
                          std::fabs(axes[2][world_axis]) * box.halfExtents.z;
  }
  return {box.center, extents};
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Instance()) world->RegisterCollider(this);
}

void Collider::OnDisable() {
  // A null proxy_ means no world holds the shape, for instance because the world was destroyed
  // first and cleared it.
  if (proxy_) {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->UnregisterCollider(this);
  }
}

void Collider::ShapeChanged() {
  if (proxy_) PhysicsWorld::MarkColliderChanged(proxy_);
}

}  // namespace gridlot
