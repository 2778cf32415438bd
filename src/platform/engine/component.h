#pragma once
// A behaviour attached to a game object. The engine calls, in this order and on the main
// thread:
//   Awake        when the component is added to an active object (or its object first becomes active)
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first FixedUpdate/Update, in the frame it first became active
//   FixedUpdate  every 0.02 s physics step, before the step; collision/trigger events after it
//   Update       once per frame; then routines resume, tweens step, then LateUpdate
//   OnDisable    when switched off (its routines end then), and before OnDestroy
//   OnDestroy    at the end of the frame in which it (or its object) was destroyed
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace gridlot {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerStay(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}

  // Starts a routine owned by this component; it runs at once up to its first wait.
  // A routine started on a switched-off component does not run (as the engine we copy).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);  // clears the handle
  void StopAllRoutines();

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
};

}  // namespace gridlot
