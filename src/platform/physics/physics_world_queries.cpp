// Ray casts and box overlap tests. They match layers against the query's mask only (the layer
// collision table is for contacts), and hit triggers as QueryTriggerInteraction says.
#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics/bullet_proxies.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace gridlot {

namespace {
// The point is computed from the ray and the distance, so the two fields agree with each other.
// For a collider with a body, the transform reported is that of the body.
RaycastHit MakeHit(ColliderProxy& proxy, const Ray& ray, float distance, const btVector3& normal) {
  RaycastHit hit;
  hit.collider = proxy.collider;
  hit.rigidbody = proxy.collider->attachedRigidbody();
  hit.transform = hit.rigidbody ? hit.rigidbody->transform() : proxy.collider->transform();
  hit.distance = distance;
  hit.point = ray.GetPoint(distance);
  // A zero normal is passed on as it is, because normalizing it would divide by zero.
  hit.normal = FromBullet(normal.length2() > 0 ? normal.normalized() : normal);
  return hit;
}
}  // namespace

// The coarse test, made before any shape is tested. For a standalone collider it is the full
// check. For a body it only compares the union of its layers, and triggers need no check there
// because SyncCollider never puts a trigger into a compound.
bool PhysicsWorld::QueryAccepts(const btBroadphaseProxy* broadphase_proxy, int layer_mask, bool hit_triggers) {
  const auto* object = static_cast<const btCollisionObject*>(broadphase_proxy->m_clientObject);
  if (!object) return false;
  if (object->getUserIndex() == kStandaloneCollider) {
    return QueryAccepts(*static_cast<const ColliderProxy*>(object->getUserPointer()), layer_mask, hit_triggers);
  }
  // A body: some of its shapes may be on the mask; each is checked again when it is hit.
  return object->getUserIndex() == kBodyObject && (broadphase_proxy->m_collisionFilterGroup & layer_mask) != 0;
}

bool PhysicsWorld::QueryAccepts(const ColliderProxy& proxy, int layer_mask, bool hit_triggers) {
  if ((LayerBit(proxy.layer) & layer_mask) == 0) return false;
  return hit_triggers || !proxy.placedAsTrigger;
}

// Replaces an infinite ray length with a finite one that still passes everything in the
// broadphase: the distance to the farthest corner of its bounds, plus 1. With bounds from (0, 0,
// 0) to (3, 4, 12) and the origin at the low corner, that is 13 + 1 = 14.
float PhysicsWorld::RayReach(Vector3 origin) const {
  btVector3 low, high;
  broadphase_->getBroadphaseAabb(low, high);
  btVector3 from = ToBullet(origin);
  float reach = 0;
  // The three bits of the counter pick low or high per axis: corner 5 (binary 101) is high x, low
  // y, high z.
  for (int corner = 0; corner < 8; ++corner) {
    btVector3 point((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                    (corner & 4) ? high.z() : low.z());
    reach = std::max(reach, (point - from).length());
  }
  return reach + 1.0f;
}

namespace {
// Collects the hits of one ray: the nearest, or all of them.
struct RayCollector : btCollisionWorld::RayResultCallback {
  int layerMask = 0;
  bool hitTriggers = true;
  bool collectAll = false;
  // Must be the length of the segment given to rayTest, because hit fractions are turned into
  // distances with it.
  float length = 0;
  const Ray* ray = nullptr;
  std::vector<RaycastHit>* hits = nullptr;
  // These point to private static functions of PhysicsWorld. CastRay, being a member, can name
  // them and hands them in.
  ColliderProxy* (*proxyOf)(const btCollisionObject*, int) = nullptr;
  bool (*acceptsBroadphase)(const btBroadphaseProxy*, int, bool) = nullptr;
  bool (*acceptsProxy)(const ColliderProxy&, int, bool) = nullptr;

  // Replaces Bullet's own group and mask test, so the layer collision table has no say in queries.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return acceptsBroadphase(proxy, layerMask, hitTriggers); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
    // For a compound, Bullet passes the child index in m_triangleIndex. A plain box has no shape
    // info, and the -1 leaves the choice to ProxyOf.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* proxy = proxyOf(result.m_collisionObject, child);
    // Returning the unchanged fraction keeps a rejected shape from hiding what lies behind it.
    if (!proxy || !acceptsProxy(*proxy, layerMask, hitTriggers)) return m_closestHitFraction;
    btVector3 normal = normal_in_world ? result.m_hitNormalLocal
                                       : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    RaycastHit hit = MakeHit(*proxy, *ray, result.m_hitFraction * length, normal);
    // m_closestHitFraction stays at its initial 1 here, so Bullet goes on reporting hits along the
    // whole ray, in no particular order.
    if (collectAll) {
      hits->push_back(hit);
      return m_closestHitFraction;
    }
    // Bullet reports only hits nearer than m_closestHitFraction, so a later hit may replace the
    // earlier one: after 0.5, a hit at 0.2 takes its place and the search goes on below 0.2.
    if (hits->empty()) hits->push_back(hit); else hits->front() = hit;
    m_collisionObject = result.m_collisionObject;
    m_closestHitFraction = result.m_hitFraction;
    return result.m_hitFraction;
  }
};

// Collects the colliders that overlap a query box.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* query = nullptr;
  int layerMask = 0;
  bool hitTriggers = true;
  bool stopAtFirst = false;
  std::vector<Collider*>* found = nullptr;
  ColliderProxy* (*proxyOf)(const btCollisionObject*, int) = nullptr;
  bool (*acceptsBroadphase)(const btBroadphaseProxy*, int, bool) = nullptr;
  bool (*acceptsProxy)(const ColliderProxy&, int, bool) = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // contactTest cannot be broken off, so once something is found the remaining objects are
    // turned down before their shapes are tested.
    if (stopAtFirst && !found->empty()) return false;
    return acceptsBroadphase(proxy, layerMask, hitTriggers);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                           const btCollisionObjectWrapper* wrapper1, int, int index1) override {
    // Bullet also reports points where the shapes are close but still apart; those have a positive
    // distance and are no overlap.
    if (point.getDistance() > 0) return 0;
    // Bullet may hand over the two objects in either order, so the query box has to be looked for
    // on both sides.
    const bool query_first = wrapper0->getCollisionObject() == query;
    ColliderProxy* proxy = query_first ? proxyOf(wrapper1->getCollisionObject(), index1)
                                       : proxyOf(wrapper0->getCollisionObject(), index0);
    if (!proxy || !acceptsProxy(*proxy, layerMask, hitTriggers)) return 0;
    // One pair of boxes can produce several contact points, but its collider must be listed once.
    if (std::find(found->begin(), found->end(), proxy->collider) == found->end()) found->push_back(proxy->collider);
    return 0;
  }
};
}  // namespace

std::vector<RaycastHit> PhysicsWorld::CastRay(const Ray& ray, float max_distance, int layer_mask,
                                              QueryTriggerInteraction triggers, bool collect_all) {
  // Comes first so that the query sees transforms changed since the last step, and so that
  // RayReach measures up-to-date bounds.
  SyncTransforms();
  std::vector<RaycastHit> hits;
  // Written as a negated comparison so that a NaN distance is rejected as well.
  if (ray.direction.sqrMagnitude() < 1e-12f || !(max_distance > 0)) return hits;
  const float length = std::isinf(max_distance) ? RayReach(ray.origin) : max_distance;
  RayCollector collector;
  collector.layerMask = layer_mask;
  collector.hitTriggers = HitsTriggers(triggers);
  collector.collectAll = collect_all;
  collector.length = length;
  collector.ray = &ray;
  collector.hits = &hits;
  collector.proxyOf = &PhysicsWorld::ProxyOf;
  // The type of the field selects the overload: this one takes the broadphase proxy, the next one
  // the ColliderProxy.
  collector.acceptsBroadphase = &PhysicsWorld::QueryAccepts;
  collector.acceptsProxy = &PhysicsWorld::QueryAccepts;
  world_->rayTest(ToBullet(ray.origin), ToBullet(ray.GetPoint(length)), collector);
  return hits;
}

bool PhysicsWorld::Raycast(const Ray& ray, float max_distance, int layer_mask, QueryTriggerInteraction triggers,
                           RaycastHit* hit) {
  const std::vector<RaycastHit> hits = CastRay(ray, max_distance, layer_mask, triggers, false);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float max_distance, int layer_mask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits = CastRay(ray, max_distance, layer_mask, triggers, true);
  // The hits arrive in the order in which Bullet visits the objects, so the order by distance is
  // made here.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

std::vector<Collider*> PhysicsWorld::Overlap(Vector3 center, Vector3 half_extents, Quaternion orientation,
                                             int layer_mask, QueryTriggerInteraction triggers, bool stop_at_first) {
  SyncTransforms();
  std::vector<Collider*> found;
  // A negative half extent counts by its size and a zero one is raised to 0.0001, as Bullet needs
  // a box with some volume.
  btVector3 half(std::max(std::fabs(half_extents.x), 1e-4f), std::max(std::fabs(half_extents.y), 1e-4f),
                 std::max(std::fabs(half_extents.z), 1e-4f));
  btBoxShape shape(half);
  // The same margin rule as for collider shapes: a smallest half extent of 0.5 gives the cap of
  // 0.01, one of 0.02 gives 0.004.
  shape.setMargin(std::min(btScalar(0.01), half[half.minAxis()] * btScalar(0.2)));
  // The query object is never added to the world; it and its shape only need to live until
  // contactTest returns.
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(ToBullet(center, orientation.normalized()));
  OverlapCollector collector;
  collector.query = &query;
  collector.layerMask = layer_mask;
  collector.hitTriggers = HitsTriggers(triggers);
  collector.stopAtFirst = stop_at_first;
  collector.found = &found;
  collector.proxyOf = &PhysicsWorld::ProxyOf;
  collector.acceptsBroadphase = &PhysicsWorld::QueryAccepts;
  collector.acceptsProxy = &PhysicsWorld::QueryAccepts;
  world_->contactTest(&query, collector);
  return found;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 half_extents, Quaternion orientation,
                                                int layer_mask, QueryTriggerInteraction triggers) {
  return Overlap(center, half_extents, orientation, layer_mask, triggers, false);
}

bool PhysicsWorld::CheckBox(Vector3 center, Vector3 half_extents, Quaternion orientation, int layer_mask,
                            QueryTriggerInteraction triggers) {
  return !Overlap(center, half_extents, orientation, layer_mask, triggers, true).empty();
}

}  // namespace gridlot
