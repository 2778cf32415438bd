#pragma once
// The physics queries and settings of the current engine's world, as the game code calls them.
// Queries first bring the world up to date with the transforms (a shape moved this frame is
// found where it is now). Trigger colliders are hit by queries unless told otherwise.
// Without a PhysicsWorld every query logs a warning and finds nothing.
#include <limits>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/ray.h"

namespace gridlot {

class Collider;

enum class QueryTriggerInteraction {
  UseGlobal,  // as Physics::queriesHitTriggers() says (true unless changed)
  Ignore,     // triggers are not hit
  Collide,    // triggers are hit
};

namespace Physics {

inline constexpr int IgnoreRaycastLayer = 1 << 2;
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
inline constexpr int AllLayers = ~0;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// The nearest hit along the ray within maxDistance on the masked layers.
bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every hit, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                   int layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Whether any shape on the masked layers overlaps (or touches) the oriented box.
bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
              int layerMask = DefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// The colliders that overlap (or touch) the oriented box, each once.
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                  Quaternion orientation = Quaternion::identity(), int layerMask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Every layer collides with every layer until told otherwise; queries ignore this table.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

Vector3 gravity();
void SetGravity(Vector3 gravity);
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);

// Brings the world up to date with the transforms now (steps and queries do it themselves).
void SyncTransforms();

}  // namespace Physics

}  // namespace gridlot
