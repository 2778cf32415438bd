// Keeping Bullet in step with the scene: shapes placed, moved and rebuilt before each step and
// query; dynamic bodies written back to their transforms after each step; the touching pairs
// read from Bullet's manifolds.
#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics/bullet_proxies.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace gridlot {

namespace {
constexpr float kPoseTolerance = 1e-6f;  // float noise of a round trip through the transforms

bool NearlyEqual(const btVector3& a, const btVector3& b) {
  return std::fabs(a.x() - b.x()) <= kPoseTolerance && std::fabs(a.y() - b.y()) <= kPoseTolerance &&
         std::fabs(a.z() - b.z()) <= kPoseTolerance;
}

bool NearlyEqual(const btTransform& a, const btTransform& b) {
  btQuaternion p = a.getRotation(), q = b.getRotation();
  // A quaternion and its negative are the same rotation. Without the flip, (0, 0, 0, 1) and (0, 0,
  // 0, -1) would count as different poses.
  if (p.dot(q) < 0) q = -q;
  return NearlyEqual(a.getOrigin(), b.getOrigin()) && std::fabs(p.x() - q.x()) <= kPoseTolerance &&
         std::fabs(p.y() - q.y()) <= kPoseTolerance && std::fabs(p.z() - q.z()) <= kPoseTolerance &&
         std::fabs(p.w() - q.w()) <= kPoseTolerance;
}

btVector3 HalfExtentsOf(const OrientedBox& box) {
  constexpr float kSmallest = 1e-4f;  // Bullet needs a box with some volume
  return {std::max(box.halfExtents.x, kSmallest), std::max(box.halfExtents.y, kSmallest),
          std::max(box.halfExtents.z, kSmallest)};
}

std::unique_ptr<btBoxShape> MakeBoxShape(const btVector3& half_extents) {
  auto shape = std::make_unique<btBoxShape>(half_extents);
  // A thin margin keeps queries close to the true box; tiny boxes get a tinier one.
  shape->setMargin(std::min(btScalar(0.01), half_extents[half_extents.minAxis()] * btScalar(0.2)));
  return shape;
}

btTransform PoseOf(const OrientedBox& box) { return ToBullet(box.center, box.rotation); }

// Both poses come from the scene, not from Bullet, so a collider that moves along with its body
// keeps its local pose. Without rotation, a body at x = 5 and a box centred at x = 7 give a local
// x of 2.
btTransform PoseInBody(const Rigidbody& body, const OrientedBox& box) {
  const Transform& transform = *body.transform();
  btTransform body_pose = ToBullet(transform.position(), transform.rotation());
  return body_pose.inverse() * PoseOf(box);
}

}  // namespace

// The order matters. Refiltering only marks the compounds, so it comes first; the colliders then
// add their own marks; the rebuilds come last, so that several children placed in one sync share
// one rebuild.
void PhysicsWorld::SyncTransforms() {
  if (filtersChanged_) RefilterAll();
  for (auto& body : bodies_) SyncBody(*body);
  // The flag is copied and cleared before the loop, so all colliders of this sync see the same
  // value.
  const bool resolve_owners = bodiesChanged_;
  bodiesChanged_ = false;
  for (auto& collider : colliders_) SyncCollider(*collider, resolve_owners);
  for (auto& body : bodies_) {
    if (body->compoundChanged) RebuildCompound(*body);
  }
}

void PhysicsWorld::SyncBody(BodyProxy& body) {
  Rigidbody& rigidbody = *body.rigidbody;
  const Transform& transform = *rigidbody.transform();
  btRigidBody& bullet = *body.body;
  // A body without shapes is filtered by its game object's layer, so a change of that layer is
  // noticed here. With shapes, SyncCollider watches the layers.
  if (body.children.empty() && body.group != LayerBit(rigidbody.gameObject()->layer)) body.compoundChanged = true;
  const bool moved = transform.version() != body.seenVersion;
  if (!moved && !body.hasMovePosition && !body.hasMoveRotation) return;
  // A move may set only the position or only the rotation; the other part then comes from the
  // transform if it changed, or else from the last pose exchanged with Bullet.
  btTransform pose = moved ? ToBullet(transform.position(), transform.rotation()) : body.lastPose;
  const bool travels = body.hasMovePosition || body.hasMoveRotation;
  if (body.hasMovePosition) pose.setOrigin(body.movePosition);
  if (body.hasMoveRotation) pose.setRotation(body.moveRotation);
  // A requested move is used up by the first sync after it, which may be that of a query and not
  // of the step.
  body.hasMovePosition = body.hasMoveRotation = false;
  if (rigidbody.isKinematic_) {
    bullet.setWorldTransform(pose);
    // A transform set is a teleport (no velocity); a MovePosition travels, so Bullet derives
    // the velocity from the previous pose.
    if (!travels) bullet.setInterpolationWorldTransform(pose);
  } else {
    // Unlike the kinematic case, the body keeps its velocity when its transform is set. It is
    // woken because a sleeping body would not be simulated at its new place.
    bullet.setCenterOfMassTransform(pose);
    bullet.activate(true);
  }
  // After a MovePosition only Bullet has the new pose, and the transform must still receive it.
  // The flag makes WriteBackBodies copy it even for a kinematic body and even though lastPose
  // already equals it. Further syncs before the step return early and leave the flag set.
  body.writeBackAfterStep = travels;
  body.lastPose = pose;
  body.seenVersion = transform.version();
  world_->updateSingleAabb(&bullet);
}

void PhysicsWorld::SyncCollider(ColliderProxy& proxy, bool resolve_owner) {
  Collider& collider = *proxy.collider;
  const Transform& transform = *collider.transform();
  const int layer = collider.gameObject()->layer & 31;
  const bool moved = transform.version() != proxy.seenVersion;
  // The usual case for a collider at rest. resolve_owner has to get past this test because a body
  // can come or go without the collider's own transform changing.
  if (proxy.placed && !proxy.changed && !moved && !resolve_owner && layer == proxy.layer) return;

  Rigidbody* attached = collider.attachedRigidbody();
  BodyProxy* owner = attached ? attached->proxy_ : nullptr;
  // A body that has no proxy is not known to this world, so the collider is treated as if it had
  // no body.
  if (!owner) attached = nullptr;
  const bool trigger = collider.isTrigger();
  // A trigger never joins the compound: contact response is switched off per Bullet object, so it
  // would affect the solid shapes too. It becomes an object of its own that follows the body.
  BodyProxy* compound_owner = trigger ? nullptr : owner;
  Rigidbody* follows = trigger ? attached : nullptr;
  if (proxy.placed && (proxy.changed || proxy.placedAsTrigger != trigger || proxy.body != compound_owner ||
                       proxy.follows != follows)) {
    Unplace(proxy);
  }
  const OrientedBox box = collider.worldBox();
  proxy.seenVersion = transform.version();
  proxy.changed = false;
  if (!proxy.placed) {
    proxy.layer = layer;
    Place(proxy, box, compound_owner, follows);
    return;
  }
  const btVector3 half_extents = HalfExtentsOf(box);
  if (proxy.body) {
    BodyProxy& body = *proxy.body;
    // When the body and its collider moved together the local pose comes out the same, and the
    // compound needs no work.
    btTransform local_pose = PoseInBody(*body.rigidbody, box);
    const bool pose_changed = !NearlyEqual(local_pose, proxy.localPose);
    proxy.localPose = local_pose;
    if (layer != proxy.layer) {
      proxy.layer = layer;
      body.compoundChanged = true;
    }
    if (!NearlyEqual(half_extents, proxy.halfExtents)) {
      // A new box at once: the compound must never hold the box it replaces.
      proxy.halfExtents = half_extents;
      // The old box must outlive the rebuild, since the compound still points to it until
      // RebuildCompound has emptied it. It is freed at the end of this block.
      auto old_shape = std::move(proxy.shape);
      proxy.shape = MakeBoxShape(half_extents);
      RebuildCompound(body);
    } else if (pose_changed && !body.compoundChanged) {
      // Children placed this sync join at the rebuild; the ones already in keep their index.
      body.compound->updateChildTransform(proxy.childIndex, local_pose, true);
      // The child may now reach outside the bounds the broadphase has for the body, and contacts
      // there would be missed.
      world_->updateSingleAabb(body.body.get());
    }
    return;
  }
  if (!NearlyEqual(half_extents, proxy.halfExtents)) {
    Unplace(proxy);
    // Place filters the new object by proxy.layer, so the layer has to be set before it.
    proxy.layer = layer;
    Place(proxy, box, nullptr, follows);
    return;
  }
  btTransform pose = PoseOf(box);
  proxy.object->setWorldTransform(pose);
  // With both poses equal the move is a teleport, with no motion in between.
  proxy.object->setInterpolationWorldTransform(pose);
  world_->updateSingleAabb(proxy.object.get());
  if (layer != proxy.layer) {
    proxy.layer = layer;
    RefilterStandalone(proxy);
  }
  // A shape that follows a body is left out because it is kept awake itself, so its pairs with
  // sleeping bodies are tested anyway.
  if (!follows) WakeBodiesAround(*proxy.object);
}

void PhysicsWorld::WakeBodiesAround(const btCollisionObject& object) {
  // Two sleeping objects are never tested against each other, and a static shape always
  // sleeps: a body asleep where a static shape appears or arrives must wake to notice it.
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (other->getUserIndex() == kBodyObject && !other->isStaticOrKinematicObject() && !other->isActive()) {
        other->activate(true);
      }
      // Returning true continues the search, so that more than one sleeping body can be woken.
      return true;
    }
  } waker;
  btVector3 low, high;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
  broadphase_->aabbTest(low, high, waker);
}

void PhysicsWorld::Place(ColliderProxy& proxy, const OrientedBox& box, BodyProxy* owner, Rigidbody* follows) {
  // Expects an unplaced proxy whose layer is already set. The collider becomes either a child of
  // its owner's compound or a Bullet object of its own, never both.
  proxy.halfExtents = HalfExtentsOf(box);
  proxy.shape = MakeBoxShape(proxy.halfExtents);
  proxy.placedAsTrigger = proxy.collider->isTrigger();
  proxy.placed = true;
  proxy.follows = follows;
  if (owner) {
    proxy.body = owner;
    proxy.localPose = PoseInBody(*owner->rigidbody, box);
    // The index the child will have after the rebuild. Until then Bullet's compound does not
    // contain it, and compoundChanged keeps SyncCollider from using the index.
    proxy.childIndex = static_cast<int>(owner->children.size());
    owner->children.push_back(&proxy);
    owner->compoundChanged = true;
    return;
  }
  proxy.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *proxy.object;
  object.setCollisionShape(proxy.shape.get());
  // ProxyOf finds its way back from a Bullet object through this pointer, and the user index tells
  // it which type the pointer has.
  object.setUserPointer(&proxy);
  object.setUserIndex(kStandaloneCollider);
  object.setWorldTransform(PoseOf(box));
  object.setInterpolationWorldTransform(PoseOf(box));
  object.setFriction(0.6f);
  int flags = follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Bullet still makes contact points for such an object but does not push anything apart, so
  // trigger events can be derived from them.
  if (proxy.placedAsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  world_->addCollisionObject(&object, LayerBit(proxy.layer), CollisionMaskOf(proxy.layer));
  // Static shapes sleep: two of them never make a pair (nor events), as in the engine the game
  // was written for. A trigger that follows a body stays awake.
  object.forceActivationState(follows ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  if (!follows) WakeBodiesAround(object);
}

void PhysicsWorld::Unplace(ColliderProxy& proxy) {
  if (!proxy.placed) return;
  if (proxy.object) {
    // The world holds a plain pointer to the object, so it must be removed there before it is
    // destroyed.
    world_->removeCollisionObject(proxy.object.get());
    proxy.object.reset();
  }
  if (BodyProxy* body = proxy.body) {
    auto& children = body->children;
    // The children behind the removed one move up: without A, the list A, B, C has B at 0 and C at
    // 1. The rebuild below renumbers them. proxy.shape stays alive meanwhile, because the compound
    // still points to it.
    children.erase(std::remove(children.begin(), children.end(), &proxy), children.end());
    proxy.body = nullptr;
    RebuildCompound(*body);  // at once: the child's slot must not point at it any more
  }
  proxy.childIndex = -1;
  proxy.follows = nullptr;
  proxy.placed = false;
}

void PhysicsWorld::RefilterStandalone(ColliderProxy& proxy) {
  btCollisionObject& object = *proxy.object;
  // The state is kept across the removal so that a static shape stays asleep and a follower stays
  // awake.
  const int activation = object.getActivationState();
  world_->removeCollisionObject(&object);
  world_->addCollisionObject(&object, LayerBit(proxy.layer), CollisionMaskOf(proxy.layer));
  object.forceActivationState(activation);
}

void PhysicsWorld::RefilterAll() {
  filtersChanged_ = false;
  for (auto& proxy : colliders_) {
    if (proxy->placed && proxy->object) RefilterStandalone(*proxy);
  }
  for (auto& body : bodies_) body->compoundChanged = true;  // the rebuild recomputes the filter
}

void PhysicsWorld::WriteBackBodies() {
  for (auto& proxy : bodies_) {
    BodyProxy& body = *proxy;
    const Rigidbody& rigidbody = *body.rigidbody;
    btRigidBody& bullet = *body.body;
    const bool dynamic = !rigidbody.isKinematic_;
    // Kinematic bodies without a pending move and sleeping dynamic bodies have nothing new to tell
    // their transforms.
    if (!body.writeBackAfterStep && !(dynamic && bullet.isActive())) continue;
    const btTransform& pose = bullet.getWorldTransform();
    // Writing an unchanged pose would raise the transform's version for nothing, and the next sync
    // would take it for a move.
    if (!body.writeBackAfterStep && NearlyEqual(pose, body.lastPose)) continue;
    body.writeBackAfterStep = false;
    body.lastPose = pose;
    Transform& transform = *rigidbody.transform();
    transform.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    // Read after the write, so that the next SyncBody does not mistake this change for one made by
    // the game. It would otherwise push the pose back and wake the body in each step.
    body.seenVersion = transform.version();
  }
}

void PhysicsWorld::CollectTouchingPairs() {
  touching_.clear();
  const int manifold_count = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifold_count; ++m) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const int point_count = manifold->getNumContacts();
    // Manifolds keep points a little apart; only touching or overlapping ones count. All the
    // points of a manifold belong to one pair of shapes (compound children have their own).
    int touching_point = -1;
    // The first touching point is enough to identify the shapes. With distances 0.015 and -0.002,
    // the second point is chosen.
    for (int p = 0; p < point_count && touching_point < 0; ++p) {
      if (manifold->getContactPoint(p).getDistance() <= 0) touching_point = p;
    }
    if (touching_point < 0) continue;
    const btManifoldPoint& point = manifold->getContactPoint(touching_point);
    ColliderProxy* a = ProxyOf(manifold->getBody0(), point.m_index0);
    ColliderProxy* b = ProxyOf(manifold->getBody1(), point.m_index1);
    if (!a || !b || a == b) continue;
    // A trigger has no compound but counts as part of the body it follows, so it raises no events
    // with that body's own shapes.
    const Rigidbody* owner_a = a->body ? a->body->rigidbody : a->follows;
    const Rigidbody* owner_b = b->body ? b->body->rigidbody : b->follows;
    if (owner_a && owner_a == owner_b) continue;  // shapes of one body never touch each other
    if (IsLayerPairIgnored(a->layer, b->layer)) continue;
    // The lower id goes first, so a pair looks the same whichever way round Bullet lists it: 7 and
    // 3 become (3, 7). Only the local pointers are swapped; ReadContacts works out the manifold's
    // order again.
    if (a->id > b->id) std::swap(a, b);
    TouchingPair& pair = touching_.emplace_back();
    pair.first = a->collider;
    pair.second = b->collider;
    pair.firstId = a->id;
    pair.secondId = b->id;
    pair.trigger = a->placedAsTrigger || b->placedAsTrigger;
    // The manifold belongs to Bullet, which may reuse or free it later, so the contacts have to be
    // read before the world changes again.
    pair.source = manifold;
  }
}

void PhysicsWorld::ReadContacts(const TouchingPair& pair, TouchingContacts& contacts) const {
  const auto* manifold = static_cast<const btPersistentManifold*>(pair.source);
  auto velocity_at = [](const ColliderProxy& proxy, const btVector3& at) {
    // A shape moves with the body it is part of or follows; one without either is static and has
    // no velocity.
    const BodyProxy* body = proxy.body ? proxy.body : (proxy.follows ? proxy.follows->proxy_ : nullptr);
    if (!body) return btVector3(0, 0, 0);
    // Bullet wants the offset from the centre of mass in world axes, and adds the speed due to
    // rotation at that point.
    return body->body->getVelocityInLocalPoint(at - body->body->getCenterOfMassPosition());
  };
  for (int p = 0; p < manifold->getNumContacts(); ++p) {
    const btManifoldPoint& point = manifold->getContactPoint(p);
    if (point.getDistance() > 0) continue;
    ColliderProxy* a = ProxyOf(manifold->getBody0(), point.m_index0);
    ColliderProxy* b = ProxyOf(manifold->getBody1(), point.m_index1);
    if (!a || !b) continue;
    // The pair is sorted by id but the manifold is not, so the sides are matched for each point.
    // This also decides the sign of the normal, which ends up pointing from the second collider
    // towards the first.
    const bool a_first = a->collider == pair.first;
    const ColliderProxy& first = a_first ? *a : *b;
    const ColliderProxy& second = a_first ? *b : *a;
    const btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
    // Taken at the first touching point only, while pointCount is still 0; it is the velocity of
    // the first collider as seen from the second.
    if (contacts.pointCount == 0) contacts.relativeVelocity = FromBullet(velocity_at(first, at) - velocity_at(second, at));
    ContactPoint contact;
    contact.point = FromBullet(at);
    // Bullet's normal points from body 1 towards body 0.
    contact.normal = FromBullet(a_first ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
    contact.separation = point.getDistance();
    contact.thisCollider = first.collider;
    contact.otherCollider = second.collider;
    contacts.AddPoint(contact);
  }
}

// Relies on body->children and the compound having the same order, which holds once SyncTransforms
// has done its rebuilds. Null means the shape cannot be determined, and callers skip such a hit.
ColliderProxy* PhysicsWorld::ProxyOf(const btCollisionObject* object, int child_index) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kStandaloneCollider) return static_cast<ColliderProxy*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObject) return nullptr;
  const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
  if (child_index >= 0 && child_index < static_cast<int>(body->children.size())) return body->children[child_index];
  // Without a usable index, the shape is only certain if the body has exactly one.
  return body->children.size() == 1 ? body->children[0] : nullptr;
}

}  // namespace gridlot
