#pragma once
// The frame loop and the owner of every game object. One engine is current at a time
// (Engine::Current()); tests make a fresh one per case.
//
// One frame (Tick):
//   pending Starts
//   while a 0.02 s step is due: FixedUpdate -> physics step -> contact/trigger events
//                               -> routines waiting for the step -> actions posted for it
//   pending Starts, Update, routines, frame systems (tweens), LateUpdate,
//   main-thread queue, end-of-frame destruction, render
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"

namespace gridlot {

// A part of the engine that runs at a fixed point of the frame (physics, tweens, widgets).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PhysicsStep(float step_seconds) {}  // after FixedUpdate, raises contact events
  virtual void FrameUpdate() {}                    // after routines, before LateUpdate
  virtual void Render() {}                         // last in the frame
  virtual void OnObjectDestroyed(GameObject* object) {}
  virtual void OnSceneCleared() {}
  virtual void OnEngineDestroyed() {}  // last call, after every object is gone; must not touch the engine
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Advances by one frame of `real_seconds` of real time.
  void Tick(float real_seconds);

  const TimeState& time() const { return time_; }
  TimeState& mutableTime() { return time_; }

  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Replaces the scene: every object not kept across scene changes is destroyed at once,
  // then `build` creates the new scene's objects.
  void LoadScene(const std::function<void()>& build = {});
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    for (const auto& object : objects_) {
      if (object->destroyed_ || (!include_inactive && !object->activeInHierarchy())) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
    std::vector<T*> out;
    for (const auto& object : objects_) {
      if (object->destroyed_ || (!include_inactive && !object->activeInHierarchy())) continue;
      object->GetComponents(out);
    }
    return out;
  }
  GameObject* Find(const std::string& name) const;

  // Routines.
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines(Component* owner);
  bool IsRoutineRunning(RoutineHandle handle) const;
  size_t RunningRoutineCount() const;

  // Runs `action` after the next physics step (after its contact events).
  void RunAfterNextPhysicsStep(std::function<void()> action);

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // Application events from the front end.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);

  // Runs one component callback; a callback that throws is logged and the frame goes on.
  template <class F>
  static void Guarded(Component* component, const char* callback, F&& call) {
    try {
      call();
    } catch (const std::exception& error) {
      ReportCallbackError(component, callback, error.what());
    }
  }
  static void ReportCallbackError(Component* component, const char* callback, const char* what);

 private:
  friend class GameObject;
  friend class Component;
  struct RunningRoutine;

  void RunPendingStarts();
  void FixedStep();
  void ResumeRoutines(bool fixed_step_only);
  void ResumeOne(RunningRoutine& running);
  void DestroyPending();
  void QueueStart(Component* component);
  template <class F>
  void ForEachLiveComponent(F&& call);

  TimeState time_;
  double accumulator_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<Component*> pendingStart_;
  std::vector<Ref<Component>> walk_;  // reused per phase so a frame does not allocate
  std::vector<std::unique_ptr<RunningRoutine>> routines_;
  uint64_t nextRoutineId_ = 1;
  std::vector<std::function<void()>> afterPhysics_;
  std::vector<std::function<void()>> afterPhysicsRunning_;
  std::vector<EngineSystem*> systems_;
};

}  // namespace gridlot
