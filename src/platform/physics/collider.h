#pragma once
// Base of the collision shapes. Every shape here is a box (BoxCollider); this base holds what
// all shapes share: the trigger flag, the body the shape belongs to, its world bounds.
//
// A switched-on collider on an active object is in the physics world; switching it off (or its
// object) takes it out at once: it then neither blocks, nor is hit by queries, nor reports, and
// any trigger overlap it had ends with OnTriggerExit.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/bounds.h"

namespace gridlot {

class Rigidbody;
struct ColliderProxy;

// A box in world space: centre, rotation and half the size on each of its own axes.
struct OrientedBox {
  Vector3 center;
  Quaternion rotation;
  Vector3 halfExtents;
};

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // The nearest switched-on Rigidbody on this object or an ancestor; the shape moves with that
  // body and its contacts are the body's. Null for a static shape.
  Rigidbody* attachedRigidbody() const;

  // The shape as it stands now, from the transforms (not from the last physics step).
  virtual OrientedBox worldBox() const = 0;
  // World axis-aligned bounds of worldBox().
  Bounds bounds() const;

 protected:
  void OnEnable() final;
  void OnDisable() final;
  // Tells the physics world to rebuild this shape before the next step or query.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  ColliderProxy* proxy_ = nullptr;  // set while the shape is in a physics world
};

}  // namespace gridlot
