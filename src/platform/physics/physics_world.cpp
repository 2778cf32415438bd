/*
 * Owns the Bullet simulation and the proxies that link it to the game's colliders and bodies.
 * Registering creates a proxy and stores a raw pointer to it in the component; that pointer is
 * both the link and the sign of being registered, so it is cleared whenever the proxy goes. Each
 * step takes in the transforms, simulates, writes the bodies back and only then raises contact
 * events. Changes to shapes and layer filters are merely flagged when they are made.
 */
#include "platform/physics/physics_world.h"

#include <cassert>

#include "platform/engine/game_object.h"
#include "platform/physics/bullet_proxies.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/log.h"

namespace gridlot {

namespace {
PhysicsWorld* g_world = nullptr;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine) {
  assert(g_world == nullptr && "only one physics world may exist at a time");
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  // Bullet keeps raw pointers to the four parts made above, so they have to outlive the world.
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  world_->setGravity(ToBullet(gravity_));
  // Sync updates the bounds of what it moves; Bullet updates those of awake bodies.
  world_->setForceUpdateAllAabbs(false);
  g_world = this;
  engine.AddSystem(this);
  // Take in what the scene holds already.
  for (const auto& object : engine.objects()) {
    // Colliders enabled before this point found no Instance() in OnEnable and so are not
    // registered yet. Inactive objects are passed over; their colliders register when they are
    // enabled.
    if (object->isDestroyed() || !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      if (!component->isActiveAndEnabled()) continue;
      if (auto* body = dynamic_cast<Rigidbody*>(component.get())) RegisterBody(body);
      if (auto* collider = dynamic_cast<Collider*>(component.get())) RegisterCollider(collider);
    }
  }
}

PhysicsWorld::~PhysicsWorld() {
  // Dropped first and without callbacks: tearing down the world raises no trigger exits.
  contacts_.Clear();
  for (auto& proxy : colliders_) {
    // Registering a collider makes no Bullet object, so there may be none to remove. Those that
    // exist leave the world before their proxies are freed, as Bullet holds them by raw pointer.
    if (proxy->object) world_->removeCollisionObject(proxy->object.get());
    proxy->collider->proxy_ = nullptr;
  }
  for (auto& body : bodies_) {
    world_->removeRigidBody(body->body.get());
    body->rigidbody->proxy_ = nullptr;
  }
  colliders_.clear();
  bodies_.clear();
  // The engine may be gone already (it was destroyed first); then there is nothing to leave.
  if (Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveSystem(this);
  if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Instance() {
  // A world belonging to an engine other than the current one counts as absent, so calls never
  // reach the wrong scene.
  if (!g_world || !Engine::HasCurrent() || &Engine::Current() != g_world->engine_) return nullptr;
  return g_world;
}

void PhysicsWorld::PhysicsStep(float step_seconds) {
  // The order matters: transforms set by the game must be in before simulating, and bodies written
  // back before the events, so that callbacks see the poses after the step. Events come last
  // because callbacks may change the world.
  SyncTransforms();
  world_->stepSimulation(step_seconds, 0, step_seconds);  // exactly one step of step_seconds
  WriteBackBodies();
  CollectTouchingPairs();
  contacts_.Update(touching_, [this](const TouchingPair& pair, TouchingContacts& contacts) {
    ReadContacts(pair, contacts);
  });
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBullet(gravity));
  // Bullet's own setGravity passes the new value only to awake bodies; this loop goes through the
  // sleeping ones too.
  for (auto& body : bodies_) ApplyBodyGravity(*body);
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Log::Warning("IgnoreLayerCollision: layers are 0..31, got {} and {}", layer1, layer2);
    return;
  }
  const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
  // An unchanged setting returns early, so it does not flag the filters as changed.
  if (GetIgnoreLayerCollision(layer1, layer2) == ignore) return;
  if (ignore) {
    // Both rows are written to keep the table symmetric. Ignoring layers 2 and 5 sets bit 5 in row
    // 2 and bit 2 in row 5, so either order of arguments reads the same.
    ignoredLayers_[layer1] |= bit2;
    ignoredLayers_[layer2] |= bit1;
  } else {
    ignoredLayers_[layer1] &= ~bit2;
    ignoredLayers_[layer2] &= ~bit1;
  }
  filtersChanged_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (ignoredLayers_[layer1] >> layer2) & 1u;
}

int PhysicsWorld::CollisionMaskOf(int layer) const {
  // Bullet wants the layers to collide with, the table holds those to ignore, hence the
  // complement. If layer 2 ignores only layer 5, its row is 0x20 and the mask has every bit except
  // bit 5.
  return static_cast<int>(~ignoredLayers_[layer & 31]);
}

// Wraps out-of-range layers into 0..31, so 33 reads as 1, where GetIgnoreLayerCollision answers
// false for them.
bool PhysicsWorld::IsLayerPairIgnored(int layer1, int layer2) const {
  return (ignoredLayers_[layer1 & 31] >> (layer2 & 31)) & 1u;
}

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
  switch (triggers) {
    case QueryTriggerInteraction::Ignore: return false;
    case QueryTriggerInteraction::Collide: return true;
    case QueryTriggerInteraction::UseGlobal: break;
  }
  return queriesHitTriggers_;
}

int PhysicsWorld::bulletObjectCount() const { return world_->getNumCollisionObjects(); }

int PhysicsWorld::touchingPairCount() const { return static_cast<int>(contacts_.pairCount()); }

// Registration -------------------------------------------------------------------------------

void PhysicsWorld::RegisterCollider(Collider* collider) {
  if (collider->proxy_) return;
  auto proxy = std::make_unique<ColliderProxy>();
  proxy->collider = collider;
  // Ids only count up and are not reused. A collider switched off and on again gets a new one, so
  // its old contact pairs can't be mistaken for new ones.
  proxy->id = nextColliderId_++;
  proxy->slot = colliders_.size();
  collider->proxy_ = proxy.get();
  colliders_.push_back(std::move(proxy));
}

void PhysicsWorld::UnregisterCollider(Collider* collider) {
  ColliderProxy* proxy = collider->proxy_;
  if (!proxy) return;
  Unplace(*proxy);
  collider->proxy_ = nullptr;
  // Copied out because the proxy is freed below, while the id is still needed afterwards.
  const uint64_t id = proxy->id;
  const size_t slot = proxy->slot;
  // The last proxy fills the gap, so removal takes constant time but changes the order. Removing
  // slot 1 of four moves the proxy from slot 3 to slot 1 and updates its stored slot.
  if (slot + 1 != colliders_.size()) {
    colliders_[slot] = std::move(colliders_.back());
    colliders_[slot]->slot = slot;
  }
  colliders_.pop_back();
  // Last: the exits it raises may run callbacks that change the world again.
  contacts_.ColliderRemoved(id);
}

void PhysicsWorld::MarkColliderChanged(ColliderProxy* proxy) { proxy->changed = true; }

void PhysicsWorld::RegisterBody(Rigidbody* rigidbody) {
  if (rigidbody->proxy_) return;
  auto proxy = std::make_unique<BodyProxy>();
  BodyProxy& body = *proxy;
  body.rigidbody = rigidbody;
  body.slot = bodies_.size();
  body.compound = std::make_unique<btCompoundShape>(false, 0);
  // No motion state is given, so the pose is set directly on the body below.
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody->mass_, nullptr, body.compound.get(), btVector3(1, 1, 1));
  info.m_friction = 0.6f;  // the usual default material
  info.m_restitution = 0.0f;
  info.m_linearSleepingThreshold = 0.02f;  // Bullet's 0.8 would put a slow robot to sleep
  info.m_angularSleepingThreshold = 0.02f;
  body.body = std::make_unique<btRigidBody>(info);
  body.body->setUserPointer(&body);
  body.body->setUserIndex(kBodyObject);
  const Transform& transform = *rigidbody->transform();
  btTransform pose = ToBullet(transform.position(), transform.rotation());
  body.body->setWorldTransform(pose);
  // Set as well as the world transform, because Bullet keeps the two apart and this one would
  // otherwise stay at the construction pose.
  body.body->setInterpolationWorldTransform(pose);
  body.lastPose = pose;
  body.seenVersion = transform.version();
  const int layer = rigidbody->gameObject()->layer & 31;
  body.group = LayerBit(layer);
  body.mask = CollisionMaskOf(layer);
  rigidbody->proxy_ = &body;
  bodies_.push_back(std::move(proxy));
  ApplyBodyMode(body, true);
  if (!rigidbody->isKinematic_) {
    // Multiplied per axis, so a locked axis starts at rest: velocity (3, 2, 0) with factor (1, 0,
    // 1) becomes (3, 0, 0).
    body.body->setLinearVelocity(ToBullet(rigidbody->velocity_) * body.body->getLinearFactor());
    body.body->setAngularVelocity(ToBullet(rigidbody->angularVelocity_) * body.body->getAngularFactor());
  }
  bodiesChanged_ = true;
}

void PhysicsWorld::UnregisterBody(Rigidbody* rigidbody) {
  BodyProxy* proxy = rigidbody->proxy_;
  if (!proxy) return;
  // Its solid shapes become static (or join another body) at the next sync.
  for (ColliderProxy* child : proxy->children) {
    child->body = nullptr;
    child->childIndex = -1;
    child->placed = false;
    child->changed = true;
  }
  proxy->children.clear();
  // A collider can follow the body without being among its children, so the whole list is
  // searched.
  for (auto& collider : colliders_) {
    if (collider->follows == rigidbody) collider->changed = true;
  }
  // Bullet must let go of the body before pop_back or the move into its slot frees it.
  world_->removeRigidBody(proxy->body.get());
  rigidbody->proxy_ = nullptr;
  rigidbody->velocity_ = Vector3::zero();  // a body switched on again starts at rest
  rigidbody->angularVelocity_ = Vector3::zero();
  const size_t slot = proxy->slot;
  if (slot + 1 != bodies_.size()) {
    bodies_[slot] = std::move(bodies_.back());
    bodies_[slot]->slot = slot;
  }
  bodies_.pop_back();
  bodiesChanged_ = true;
}

}  // namespace gridlot
