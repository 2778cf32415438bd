// How a Rigidbody's settings map onto its btRigidBody.
#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/physics/bullet_proxies.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace gridlot {

namespace {
// Box inertia of the bounds of the body's shapes (a unit cube when it has none).
btVector3 InertiaOf(const BodyProxy& body, float mass) {
  // For a mass m and sides x, y, z this gives (y²+z², x²+z², x²+y²) · m/12. A mass of 12 with
  // sides 2, 1, 3 yields (10, 13, 5), and with no shapes it yields (2, 2, 2).
  btVector3 size(1, 1, 1);
  if (body.compound->getNumChildShapes() > 0) {
    btVector3 low, high;
    body.compound->getAabb(btTransform::getIdentity(), low, high);
    size = (high - low).absolute();
  }
  // Bullet turns a zero inertia into a zero inverse, which would stop rotation about that axis, so
  // a flat or thin body gets sides of at least 0.01.
  for (int axis = 0; axis < 3; ++axis) size[axis] = std::max(size[axis], btScalar(0.01));
  const float x2 = size.x() * size.x(), y2 = size.y() * size.y(), z2 = size.z() * size.z();
  return btVector3(y2 + z2, x2 + z2, x2 + y2) * (mass / 12.0f);
}
}  // namespace

void PhysicsWorld::AddBodyToWorld(BodyProxy& body) {
  world_->addRigidBody(body.body.get(), body.group, body.mask);
  // A mass-0 (kinematic) body enters asleep and would then ignore its moves.
  if (body.rigidbody->isKinematic_) {
    body.body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // The state is forced because setActivationState leaves DISABLE_DEACTIVATION in place, and a
    // body that was kinematic before could then never fall asleep.
    body.body->forceActivationState(ACTIVE_TAG);
    body.body->setDeactivationTime(0);
  }
}

// Bullet sorts a body into its static or moving objects when it is added, so the body leaves the
// world before its flags and mass change and joins again at the end. The mass must be set before
// the gravity, which Bullet stores as a force. The isInWorld test lets this also serve a body that
// was not added yet.
void PhysicsWorld::ApplyBodyMode(BodyProxy& body, bool clear_velocity) {
  btRigidBody& bullet = *body.body;
  const Rigidbody& rigidbody = *body.rigidbody;
  if (bullet.isInWorld()) world_->removeRigidBody(&bullet);
  int flags = bullet.getCollisionFlags();
  if (rigidbody.isKinematic_) {
    bullet.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    bullet.setMassProps(0, btVector3(0, 0, 0));
  } else {
    bullet.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    bullet.setMassProps(rigidbody.mass_, InertiaOf(body, rigidbody.mass_));
  }
  bullet.updateInertiaTensor();
  bullet.setFlags(bullet.getFlags() | BT_DISABLE_WORLD_GRAVITY);  // gravity is ours to set
  ApplyBodyGravity(body);
  ApplyBodyConstraints(body);
  bullet.setDamping(rigidbody.drag_, rigidbody.angularDrag_);
  if (clear_velocity) {
    // Bullet derives a kinematic body's velocity from its moves: none carries over a switch.
    bullet.setLinearVelocity(btVector3(0, 0, 0));
    bullet.setAngularVelocity(btVector3(0, 0, 0));
    bullet.setInterpolationWorldTransform(bullet.getWorldTransform());
    bullet.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    bullet.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  }
  // Forces gathered under the old mode must not act in the next step.
  bullet.clearForces();
  AddBodyToWorld(body);
}

// Each frozen axis becomes a factor of 0 and each free one a factor of 1: FreezePositionY alone
// gives a linear factor of (1, 0, 1).
void PhysicsWorld::ApplyBodyConstraints(BodyProxy& body) {
  const RigidbodyConstraints constraints = body.rigidbody->constraints_;
  auto free_axis = [constraints](RigidbodyConstraints lock) { return HasConstraint(constraints, lock) ? 0.0f : 1.0f; };
  btVector3 linear(free_axis(RigidbodyConstraints::FreezePositionX), free_axis(RigidbodyConstraints::FreezePositionY),
                   free_axis(RigidbodyConstraints::FreezePositionZ));
  btVector3 angular(free_axis(RigidbodyConstraints::FreezeRotationX), free_axis(RigidbodyConstraints::FreezeRotationY),
                    free_axis(RigidbodyConstraints::FreezeRotationZ));
  btRigidBody& bullet = *body.body;
  bullet.setLinearFactor(linear);
  bullet.setAngularFactor(angular);
  // The factors only scale later forces and impulses, so speed the body already has along a frozen
  // axis is removed here: (3, -5, 2) becomes (3, 0, 2) with Y frozen.
  bullet.setLinearVelocity(bullet.getLinearVelocity() * linear);
  bullet.setAngularVelocity(bullet.getAngularVelocity() * angular);
}

void PhysicsWorld::ApplyBodyGravity(BodyProxy& body) {
  const Rigidbody& rigidbody = *body.rigidbody;
  const bool falls = rigidbody.useGravity_ && !rigidbody.isKinematic_;
  body.body->setGravity(falls ? ToBullet(gravity_) : btVector3(0, 0, 0));
  // A sleeping body would otherwise hang where it is when its gravity is switched on or changed.
  if (falls) body.body->activate(true);
}

void PhysicsWorld::ApplyBodyMass(BodyProxy& body) {
  const Rigidbody& rigidbody = *body.rigidbody;
  // A kinematic body has to keep mass 0 in Bullet; ApplyBodyMode applies the stored mass when the
  // body turns dynamic.
  if (rigidbody.isKinematic_) return;
  body.body->setMassProps(rigidbody.mass_, InertiaOf(body, rigidbody.mass_));
  body.body->updateInertiaTensor();
  ApplyBodyGravity(body);  // setMassProps resets Bullet's gravity force
}

void PhysicsWorld::RebuildCompound(BodyProxy& body) {
  // Emptied and refilled in the order of body.children, so that Bullet's child index equals the
  // position in that list; ProxyOf relies on this.
  btCompoundShape& compound = *body.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  // The filter is the union over the children, since Bullet has one filter per object. It can let
  // through shapes whose own layers ignore each other, which is why CollectTouchingPairs checks
  // the layers again.
  int group = 0, mask = 0;
  for (size_t index = 0; index < body.children.size(); ++index) {
    ColliderProxy& child = *body.children[index];
    compound.addChildShape(child.localPose, child.shape.get());
    child.childIndex = static_cast<int>(index);
    group |= LayerBit(child.layer);
    mask |= CollisionMaskOf(child.layer);
  }
  if (body.children.empty()) {
    const int layer = body.rigidbody->gameObject()->layer & 31;
    group = LayerBit(layer);
    mask = CollisionMaskOf(layer);
  }
  // Must come before ApplyBodyMass, whose inertia is computed from these bounds.
  compound.recalculateLocalAabb();
  body.compoundChanged = false;
  ApplyBodyMass(body);
  // Bullet reads the filter when an object is added, so a changed one needs the body taken out and
  // added again; otherwise refreshing its bounds is enough.
  if (group != body.group || mask != body.mask) {
    body.group = group;
    body.mask = mask;
    world_->removeRigidBody(body.body.get());
    AddBodyToWorld(body);
  } else {
    world_->updateSingleAabb(body.body.get());
  }
}

}  // namespace gridlot
