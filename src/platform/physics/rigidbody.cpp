/*
 * Keeps a body's settings in fields and mirrors them into a Bullet body while proxy_ is set. A
 * setter stores its value first and then passes it on, directly or through PhysicsWorld, so a body
 * outside a world can be set up beforehand. Velocities are read from the Bullet body when there is
 * a proxy and from the fields otherwise. Forces need a proxy and a dynamic body, and pose requests
 * wait in the proxy.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/physics/bullet_proxies.h"
#include "platform/physics/physics_world.h"
#include "platform/services/log.h"

namespace gridlot {

namespace {
// A locked axis gets factor 0 and a free one 1: with X and Z frozen the result is (0, 1, 0), which
// turns velocity (3, 4, 5) into (0, 4, 0).
btVector3 LinearFactorOf(RigidbodyConstraints constraints) {
  return {HasConstraint(constraints, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          HasConstraint(constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          HasConstraint(constraints, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
btVector3 AngularFactorOf(RigidbodyConstraints constraints) {
  return {HasConstraint(constraints, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
          HasConstraint(constraints, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
          HasConstraint(constraints, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}
}  // namespace

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Instance()) world->RegisterBody(this);
}

void Rigidbody::OnDisable() {
  if (!proxy_) return;
  if (PhysicsWorld* world = PhysicsWorld::Instance()) world->UnregisterBody(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the mode the body already has must stop here, or the lines below would wipe its
  // velocities.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  velocity_ = angularVelocity_ = Vector3::zero();
  if (proxy_) PhysicsWorld::Instance()->ApplyBodyMode(*proxy_, true);
}

void Rigidbody::SetUseGravity(bool use_gravity) {
  useGravity_ = use_gravity;
  if (proxy_) PhysicsWorld::Instance()->ApplyBodyGravity(*proxy_);
}

void Rigidbody::SetMass(float mass) {
  // Written as a negation so that NaN is caught too; a test for mass <= 0 would let it through.
  if (!(mass > 0)) {
    Log::Warning("Rigidbody on '{}': mass must be above 0, got {}; using 1e-7", gameObject()->name, mass);
    mass = 1e-7f;
  }
  mass_ = mass;
  if (proxy_) PhysicsWorld::Instance()->ApplyBodyMass(*proxy_);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::clamp(drag, 0.0f, 1.0f);
  if (proxy_) proxy_->body->setDamping(drag_, angularDrag_);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::clamp(drag, 0.0f, 1.0f);
  if (proxy_) proxy_->body->setDamping(drag_, angularDrag_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  // Masks the kept velocities as well, so a body outside a world holds no motion along a newly
  // locked axis.
  velocity_ = FromBullet(ToBullet(velocity_) * LinearFactorOf(constraints));
  angularVelocity_ = FromBullet(ToBullet(angularVelocity_) * AngularFactorOf(constraints));
  if (proxy_) PhysicsWorld::Instance()->ApplyBodyConstraints(*proxy_);
}

Vector3 Rigidbody::velocity() const {
  return proxy_ ? FromBullet(proxy_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (isKinematic_) return;
  btVector3 masked = ToBullet(velocity) * LinearFactorOf(constraints_);
  if (!proxy_) {
    velocity_ = FromBullet(masked);
    return;
  }
  proxy_->body->setLinearVelocity(masked);
  // Bullet does not move a sleeping body, so a real velocity has to wake it; a near-zero one
  // leaves it asleep.
  if (!masked.fuzzyZero()) proxy_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return proxy_ ? FromBullet(proxy_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
  if (isKinematic_) return;
  btVector3 masked = ToBullet(velocity) * AngularFactorOf(constraints_);
  if (!proxy_) {
    angularVelocity_ = FromBullet(masked);
    return;
  }
  proxy_->body->setAngularVelocity(masked);
  if (!masked.fuzzyZero()) proxy_->body->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  // Without a proxy the force is dropped, not kept for later as a velocity is.
  if (isKinematic_ || !proxy_) return;
  btRigidBody& body = *proxy_->body;
  const btVector3 value = ToBullet(force);
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(value); break;
    // Bullet divides a force by the mass, so multiplying first cancels it: value 3 at mass 2 is
    // force 6, which accelerates by 3.
    case ForceMode::Acceleration: body.applyCentralForce(value * mass_); break;
    case ForceMode::Impulse: body.applyCentralImpulse(value); break;
    case ForceMode::VelocityChange:
      // setLinearVelocity does not apply the linear factor, so it is multiplied in here to keep
      // locked axes still.
      body.setLinearVelocity(body.getLinearVelocity() + value * body.getLinearFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (isKinematic_ || !proxy_) return;
  btRigidBody& body = *proxy_->body;
  const btVector3 value = ToBullet(torque);
  switch (mode) {
    case ForceMode::Force: body.applyTorque(value); break;
    case ForceMode::Acceleration: {
      // Torque that gives this angular acceleration: the world inertia tensor times it.
      const btMatrix3x3& basis = body.getWorldTransform().getBasis();
      // The inertia is a diagonal in body axes, so the value is turned into them (a rotation's
      // transpose is its inverse), scaled per axis and turned back. Unrotated, with inertia (2, 4,
      // 6), value (0, 3, 0) needs torque (0, 12, 0).
      btVector3 local = (basis.transpose() * value) * body.getLocalInertia();
      body.applyTorque(basis * local);
      break;
    }
    case ForceMode::Impulse: body.applyTorqueImpulse(value); break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + value * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::MovePosition(Vector3 position) {
  if (!proxy_) {
    transform()->SetPosition(position);
    return;
  }
  // Only the request is stored; a second call before it is used replaces the first.
  proxy_->hasMovePosition = true;
  proxy_->movePosition = ToBullet(position);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
  if (!proxy_) {
    transform()->SetRotation(rotation);
    return;
  }
  proxy_->hasMoveRotation = true;
  proxy_->moveRotation = ToBullet(rotation.normalized());
}

Vector3 Rigidbody::position() const { return transform()->position(); }

Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

bool Rigidbody::IsSleeping() const {
  return proxy_ && !isKinematic_ && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (proxy_ && !isKinematic_) proxy_->body->activate(true);
}

}  // namespace gridlot
