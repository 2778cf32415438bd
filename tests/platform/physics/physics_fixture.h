#pragma once
// A fresh engine with a physics world per test, driven one fixed step per frame, and helpers
// that build boxes and record what physics tells the components.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/headless_driver.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace gridlot {

enum class BodyKind {
  Static,          // a collider without a body
  Kinematic,       // kinematic body
  LockedDynamic,   // a dynamic body with every axis locked and no gravity (how cars are authored)
  Dynamic,         // a free dynamic body with gravity
};

inline const char* BodyKindName(BodyKind kind) {
  switch (kind) {
    case BodyKind::Static: return "static";
    case BodyKind::Kinematic: return "kinematic";
    case BodyKind::LockedDynamic: return "locked dynamic";
    case BodyKind::Dynamic: return "dynamic";
  }
  return "?";
}

// Writes one line per physics message: "<fixed step> <event> <other object's name>".
class ContactRecorder : public Component {
 public:
  std::vector<std::string> lines;
  std::vector<Collision> collisions;
  std::function<void(const std::string& event, Collider* other)> onEvent;

  void OnCollisionEnter(const Collision& collision) override {
    collisions.push_back(collision);
    Record("collision", collision.collider);
  }
  void OnTriggerEnter(Collider* other) override { Record("enter", other); }
  void OnTriggerStay(Collider* other) override { Record("stay", other); }
  void OnTriggerExit(Collider* other) override { Record("exit", other); }

  int Count(const std::string& event) const {
    int count = 0;
    for (const auto& line : lines) count += line.find(" " + event + " ") != std::string::npos ? 1 : 0;
    return count;
  }

 private:
  void Record(const std::string& event, Collider* other) {
    lines.push_back(std::to_string(gameObject()->engine().time().fixedStepCount) + " " + event + " " +
                    other->gameObject()->name);
    if (onEvent) onEvent(event, other);
  }
};

// Runs an action in every FixedUpdate, before the physics step (as cars drive).
class FixedStepAction : public Component {
 public:
  std::function<void()> action;
  void FixedUpdate() override {
    if (action) action();
  }
};

class PhysicsTest : public testing::Test {
 protected:
  Engine engine;
  PhysicsWorld physics{engine};
  HeadlessDriver driver{engine, 0.02f};  // one fixed step per frame

  long step() const { return engine.time().fixedStepCount; }

  GameObject* Box(const std::string& name, Vector3 position, Vector3 size, BodyKind kind = BodyKind::Static,
                  int layer = 0, bool trigger = false) {
    GameObject* object = GameObject::Create(name);
    object->layer = layer;
    object->transform().SetPosition(position);
    auto* collider = object->AddComponent<BoxCollider>();
    collider->SetSize(size);
    collider->SetIsTrigger(trigger);
    if (kind != BodyKind::Static) {
      auto* body = object->AddComponent<Rigidbody>();
      body->SetIsKinematic(kind == BodyKind::Kinematic);
      if (kind == BodyKind::LockedDynamic) {
        body->SetUseGravity(false);
        body->SetConstraints(RigidbodyConstraints::FreezeAll);
      }
    }
    return object;
  }

  static ContactRecorder* Record(GameObject* object) { return object->AddComponent<ContactRecorder>(); }

  static void EveryStep(GameObject* object, std::function<void()> action) {
    object->AddComponent<FixedStepAction>()->action = std::move(action);
  }
};

}  // namespace gridlot
