/*
 * Passes each call on to the current engine's physics world, which is looked up afresh every time,
 * so no caller holds on to a world that has gone. Without one, the call logs a warning under its
 * own name and returns a fallback, and setters change nothing.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"
#include "platform/services/log.h"

namespace gridlot {

namespace {
PhysicsWorld* WorldFor(const char* call) {
  PhysicsWorld* world = PhysicsWorld::Instance();
  if (!world) Log::Warning("Physics::{}: there is no physics world for the current engine", call);
  return world;
}
}  // namespace

namespace Physics {

// Without a world the && stops before the query, so `hit` keeps whatever the caller had in it;
// read it only after a true result.
bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = WorldFor("Raycast");
  return world && world->Raycast(ray, maxDistance, layerMask, triggers, &hit);
}

bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = WorldFor("Raycast");
  // The null hit pointer asks for a yes or no only.
  return world && world->Raycast(ray, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = WorldFor("RaycastAll");
  return world ? world->RaycastAll(ray, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
              QueryTriggerInteraction triggers) {
  PhysicsWorld* world = WorldFor("CheckBox");
  return world && world->CheckBox(center, halfExtents, orientation, layerMask, triggers);
}

std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                  QueryTriggerInteraction triggers) {
  PhysicsWorld* world = WorldFor("OverlapBox");
  return world ? world->OverlapBox(center, halfExtents, orientation, layerMask, triggers) : std::vector<Collider*>{};
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsWorld* world = WorldFor("IgnoreLayerCollision")) world->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* world = WorldFor("GetIgnoreLayerCollision");
  // False without a world, which agrees with the starting rule that all layers collide.
  return world && world->GetIgnoreLayerCollision(layer1, layer2);
}

Vector3 gravity() {
  PhysicsWorld* world = WorldFor("gravity");
  // The fallback keeps callers that compute with gravity working without a world, though a value
  // given earlier to SetGravity is not remembered here.
  return world ? world->gravity() : Vector3{0, -9.81f, 0};
}

void SetGravity(Vector3 gravity) {
  if (PhysicsWorld* world = WorldFor("SetGravity")) world->SetGravity(gravity);
}

bool queriesHitTriggers() {
  PhysicsWorld* world = WorldFor("queriesHitTriggers");
  // True without a world, matching the documented default of queries hitting triggers.
  return !world || world->queriesHitTriggers();
}

void SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* world = WorldFor("SetQueriesHitTriggers")) world->SetQueriesHitTriggers(hit);
}

void SyncTransforms() {
  if (PhysicsWorld* world = WorldFor("SyncTransforms")) world->SyncTransforms();
}

}  // namespace Physics

}  // namespace gridlot
