#pragma once
// The physics world of one engine: owns the Bullet world, keeps it in step with the colliders
// and bodies of the scene, steps it once per fixed step and raises the contact and trigger
// events (contact_tracker.h says how they are derived).
//
// Make one after the engine and let it go before the engine:
//   Engine engine;
//   PhysicsWorld physics(engine);
// It registers itself with Engine::AddSystem and takes in the colliders and bodies that exist.
//
// Each fixed step: transforms changed since the last step are pushed into Bullet (a body or
// shape whose transform or any ancestor's changed), Bullet steps once by the fixed step,
// dynamic bodies move their game objects, then the events are delivered.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics.h"
#include "platform/physics/ray.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btBroadphaseProxy;

namespace gridlot {

class Collider;
class Rigidbody;
struct BodyProxy;
struct ColliderProxy;
struct OrientedBox;

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the current engine, or null.
  static PhysicsWorld* Instance();

  void PhysicsStep(float step_seconds) override;

  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 gravity);
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // The queries of physics.h.
  bool Raycast(const Ray& ray, float max_distance, int layer_mask, QueryTriggerInteraction triggers,
               RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float max_distance, int layer_mask,
                                     QueryTriggerInteraction triggers);
  bool CheckBox(Vector3 center, Vector3 half_extents, Quaternion orientation, int layer_mask,
                QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapBox(Vector3 center, Vector3 half_extents, Quaternion orientation,
                                    int layer_mask, QueryTriggerInteraction triggers);

  // Pushes changed transforms and shapes into Bullet now.
  void SyncTransforms();

  // For tests and benchmarks.
  int bulletObjectCount() const;
  int touchingPairCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;

  // Registration (physics_world.cpp).
  void RegisterCollider(Collider* collider);
  void UnregisterCollider(Collider* collider);
  static void MarkColliderChanged(ColliderProxy* proxy);
  void RegisterBody(Rigidbody* rigidbody);
  void UnregisterBody(Rigidbody* rigidbody);

  // Bodies (physics_world_bodies.cpp).
  void AddBodyToWorld(BodyProxy& body);
  void ApplyBodyMode(BodyProxy& body, bool clear_velocity);
  void ApplyBodyConstraints(BodyProxy& body);
  void ApplyBodyGravity(BodyProxy& body);
  void ApplyBodyMass(BodyProxy& body);
  void RebuildCompound(BodyProxy& body);

  // Keeping Bullet in step (physics_world_sync.cpp).
  void SyncBody(BodyProxy& body);
  void SyncCollider(ColliderProxy& proxy, bool resolve_owner);
  void Place(ColliderProxy& proxy, const OrientedBox& box, BodyProxy* owner, Rigidbody* follows);
  void Unplace(ColliderProxy& proxy);
  void RefilterStandalone(ColliderProxy& proxy);
  void WakeBodiesAround(const btCollisionObject& object);
  void RefilterAll();
  void WriteBackBodies();
  void CollectTouchingPairs();
  void ReadContacts(const TouchingPair& pair, TouchingContacts& contacts) const;

  // Filtering shared by the step and the queries.
  int CollisionMaskOf(int layer) const;
  bool IsLayerPairIgnored(int layer1, int layer2) const;
  bool HitsTriggers(QueryTriggerInteraction triggers) const;
  static ColliderProxy* ProxyOf(const btCollisionObject* object, int child_index);
  static bool QueryAccepts(const btBroadphaseProxy* proxy, int layer_mask, bool hit_triggers);
  static bool QueryAccepts(const ColliderProxy& proxy, int layer_mask, bool hit_triggers);
  float RayReach(Vector3 origin) const;
  // The hits of one ray, the nearest only or all of them (unsorted); none for a zero direction
  // or a length that is not positive.
  std::vector<RaycastHit> CastRay(const Ray& ray, float max_distance, int layer_mask, QueryTriggerInteraction triggers,
                                  bool collect_all);
  std::vector<Collider*> Overlap(Vector3 center, Vector3 half_extents, Quaternion orientation, int layer_mask,
                                 QueryTriggerInteraction triggers, bool stop_at_first);

  Engine* engine_;
  Vector3 gravity_{0, -9.81f, 0};
  bool queriesHitTriggers_ = true;
  std::array<uint32_t, 32> ignoredLayers_{};  // bit b of entry a: layers a and b do not collide
  bool filtersChanged_ = false;
  bool bodiesChanged_ = false;  // a body came or went: colliders look for their owner again
  uint64_t nextColliderId_ = 1;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<ColliderProxy>> colliders_;
  std::vector<std::unique_ptr<BodyProxy>> bodies_;
  ContactTracker contacts_;
  std::vector<TouchingPair> touching_;
};

}  // namespace gridlot
