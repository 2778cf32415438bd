/*
 * Runs the frame and decides when objects, components and routines start, run and die. Tick fixes
 * the order of the phases, and FixedStep repeats inside it until physics time has caught up with
 * game time. Destroy only sets flags and fills lists; DestroyPending delivers the last callbacks
 * and frees the memory, at the end of the frame or on a scene change. Routines sit in one list
 * that each pass walks by index, and finished entries are erased only when the walk is over.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/services/log.h"
#include "platform/services/main_thread_queue.h"

namespace gridlot {

namespace {
Engine* g_current = nullptr;
}

// Bookkeeping for one started routine. A coroutine frame must not be destroyed while it is
// executing, so a stop that arrives while `resuming` is set only marks `stopped`, and the code
// that resumed it destroys the frame once control returns. `finished` means the frame is gone and
// the entry waits to be erased.
struct Engine::RunningRoutine {
  uint64_t id = 0;
  Component* owner = nullptr;
  std::weak_ptr<const void> ownerToken;
  Routine::Handle root;
  bool resuming = false;
  bool stopped = false;
  bool finished = false;

  void DestroyFrame() {
    if (root) root.destroy();
    // Cleared so that a second call does nothing.
    root = {};
  }
};

void Engine::ReportCallbackError(Component* component, const char* callback, const char* what) {
  Log::Error(std::string(callback) + " of a component on '" +
             (component->gameObject() ? component->gameObject()->name : std::string("?")) + "' threw: " + what);
}

Engine::Engine() {
  assert(g_current == nullptr && "only one engine may be current");
  g_current = this;
  walk_.reserve(1024);
  routines_.reserve(256);
}

Engine::~Engine() {
  // Tear the scene down as the application would on quit: every object gets its callbacks.
  for (auto& object : objects_) {
    if (!object->destroyed_) {
      object->destroyed_ = true;
      pendingDestroy_.push_back(object.get());
    }
  }
  // Runs while this engine is still the current one, so OnDisable and OnDestroy can still reach it
  // through Engine::Current().
  DestroyPending();
  for (auto& running : routines_) running->DestroyFrame();
  routines_.clear();
  objects_.clear();
  // Walks a copy, so a change to systems_ during these calls cannot upset the loop.
  for (EngineSystem* system : std::vector<EngineSystem*>(systems_)) system->OnEngineDestroyed();
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current && "no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// The engine owns the object through objects_; the returned pointer is borrowed and dies when
// DestroyPending erases the entry.
GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, std::move(name))));
  GameObject* object = objects_.back().get();
  if (parent) {
    object->transform().SetParent(parent, false);
    // A child made under an object already on its way out goes with it, or it would outlive
    // its parent's memory.
    if (parent->gameObject()->destroyed_) Destroy(object);
  }
  return object;
}

// Returns the earliest created match, since objects_ keeps creation order; inactive objects are
// not found.
GameObject* Engine::Find(const std::string& name) const {
  for (const auto& object : objects_) {
    if (!object->destroyed_ && object->activeInHierarchy() && object->name == name) return object.get();
  }
  return nullptr;
}

// Marks the object and everything below it, but frees nothing yet, so pointers held by running
// callbacks last until DestroyPending. Null and repeated calls are ignored.
void Engine::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  // The whole subtree goes; children first in the walk below so parents outlive them.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* current = stack.back();
    stack.pop_back();
    if (current->destroyed_) continue;
    current->destroyed_ = true;
    pendingDestroy_.push_back(current);
    for (Transform* child : current->transform().children()) stack.push_back(child->gameObject());
  }
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  pendingComponentDestroy_.push_back(component);
}

void Engine::DestroyPending() {
  if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) return;
  // Components removed on their own.
  auto components = std::move(pendingComponentDestroy_);
  pendingComponentDestroy_.clear();
  for (Component* component : components) {
    GameObject* owner = component->gameObject();
    if (owner->destroyed_) continue;  // goes with its object below
    if (component->enabledCalled_) {
      // Cleared before the call, so OnDisable is not delivered twice if the callback leads back
      // here or throws.
      component->enabledCalled_ = false;
      Guarded(component, "OnDisable", [&] { component->OnDisable(); });
    }
    StopAllRoutines(component);
    // A component that never had Awake gets no OnDestroy either.
    if (component->awoken_) Guarded(component, "OnDestroy", [&] { component->OnDestroy(); });
    auto& list = owner->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& c) { return c.get() == component; }), list.end());
  }
  // Objects: callbacks first for all, then detach and free.
  auto objects = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  for (GameObject* object : objects) {
    for (auto& component : object->components_) {
      component->destroyed_ = true;
      if (component->enabledCalled_) {
        component->enabledCalled_ = false;
        Guarded(component.get(), "OnDisable", [&] { component->OnDisable(); });
      }
      StopAllRoutines(component.get());
      if (component->awoken_) Guarded(component.get(), "OnDestroy", [&] { component->OnDestroy(); });
    }
  }
  // Systems hear of the loss while all these objects are still in memory and still attached to
  // their parents.
  for (GameObject* object : objects) {
    for (EngineSystem* system : systems_) system->OnObjectDestroyed(object);
  }
  for (GameObject* object : objects) {
    Transform* parent = object->transform().parent();
    // Only the top of a destroyed subtree is detached, because its parent lives on and must not
    // keep a child that is about to be freed. Links between two destroyed objects need no care.
    if (parent && !parent->gameObject()->destroyed_) object->transform().SetParent(nullptr, false);
  }
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      pendingStart_.end());
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                 objects_.end());
}

// The keep flag counts only on the root, so a child survives exactly when its topmost parent is
// marked. Destroy merely flags, which leaves objects_ unchanged during the loop. Systems are told
// after the old objects are freed and before `build` adds new ones.
void Engine::LoadScene(const std::function<void()>& build) {
  for (auto& object : objects_) {
    Transform* root = &object->transform();
    while (root->parent()) root = root->parent();
    if (!root->gameObject()->keepAcrossScenes_) Destroy(object.get());
  }
  DestroyPending();
  for (EngineSystem* system : systems_) system->OnSceneCleared();
  if (build) build();
}

void Engine::QueueStart(Component* component) {
  // The two flags keep a component from being queued twice or started twice, however often it is
  // switched on.
  if (component->started_ || component->startQueued_) return;
  component->startQueued_ = true;
  pendingStart_.push_back(component);
}

void Engine::RunPendingStarts() {
  // Starts may add components that need a Start in the same frame; loop until none.
  while (!pendingStart_.empty()) {
    // Taken out of the member first, because Start may queue more components while the batch is
    // being walked.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* component : batch) {
      component->startQueued_ = false;
      if (component->destroyed_ || component->started_) continue;
      if (!component->isActiveAndEnabled()) continue;  // queued again when switched on
      // Set before the call, so a Start that throws is not tried again.
      component->started_ = true;
      Guarded(component, "Start", [&] { component->Start(); });
    }
  }
}

// Works in two passes: collect the started, active components into walk_, then call each one after
// checking it again, since an earlier callback may have switched it off or destroyed it. walk_ is
// one shared buffer, so `call` must not lead to another walk.
template <class F>
void Engine::ForEachLiveComponent(F&& call) {
  walk_.clear();
  for (auto& object : objects_) {
    if (object->destroyed_ || !object->activeInHierarchy()) continue;
    for (auto& component : object->components_) {
      if (component->enabled_ && !component->destroyed_ && component->started_) walk_.emplace_back(component.get());
    }
  }
  // Objects created during the walk wait for the next phase; destroyed ones are skipped.
  for (size_t i = 0; i < walk_.size(); ++i) {
    Component* component = walk_[i].get();
    if (!component || component->destroyed_ || !component->isActiveAndEnabled()) continue;
    call(component);
  }
}

void Engine::Tick(float real_seconds) {
  time_.unscaledDeltaTime = real_seconds;
  time_.unscaledTime += real_seconds;
  // The cap applies before the scale. With a cap of 0.1 and a scale of 0.5, a frame of 1 s adds
  // 0.05 s of game time, while unscaledTime still grows by the full second.
  time_.deltaTime = std::min(real_seconds, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  // The loop below then runs the steps that are due. With a step of 0.02, fixedTime 0.10 and time
  // 0.145, it steps to 0.12 and 0.14 and stops, as 0.16 is not reached. The small tolerance keeps
  // rounding from delaying a step by a frame.
  RunPendingStarts();
  // Physics catches up with game time in whole steps.
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9) FixedStep();

  // Catches components added during the physics steps, so they have their Start before the first
  // Update.
  RunPendingStarts();
  ForEachLiveComponent([](Component* c) { Guarded(c, "Update", [c] { c->Update(); }); });
  ResumeRoutines(false);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameUpdate();
  ForEachLiveComponent([](Component* c) { Guarded(c, "LateUpdate", [c] { c->LateUpdate(); }); });
  // Runs before destruction, so whatever a queued action destroys is gone in this same frame,
  // before Render.
  MainThreadQueue::Instance().RunPending();
  DestroyPending();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
}

void Engine::FixedStep() {
  // While this is set, Time::deltaTime and Time::time report the fixed clock, and only routines
  // waiting for a step may resume.
  time_.inFixedStep = true;
  time_.fixedTime += time_.fixedDeltaTime;
  ++time_.fixedStepCount;
  RunPendingStarts();
  ForEachLiveComponent([](Component* c) { Guarded(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(time_.fixedDeltaTime);
  ResumeRoutines(true);
  // Swapped out first, so an action that posts another one has it run after the next step and not
  // in this loop.
  afterPhysicsRunning_.swap(afterPhysics_);
  for (auto& action : afterPhysicsRunning_) action();
  afterPhysicsRunning_.clear();
  time_.inFixedStep = false;
}

void Engine::RunAfterNextPhysicsStep(std::function<void()> action) { afterPhysics_.push_back(std::move(action)); }

// Systems are borrowed, not owned, and run in the order they were added; adding one twice has no
// effect.
void Engine::AddSystem(EngineSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::SendApplicationPause(bool paused) {
  ForEachLiveComponent([paused](Component* c) { Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
}

void Engine::SendApplicationFocus(bool focused) {
  ForEachLiveComponent([focused](Component* c) { Guarded(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); }); });
}

// Routines ---------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner || owner->destroyed_ || !owner->isActiveAndEnabled()) {
    Log::Warning("a routine was not started because its owner '" +
                 (owner && owner->gameObject() ? owner->gameObject()->name : std::string("?")) +
                 "' is switched off");
    return {};
  }
  auto running = std::make_unique<RunningRoutine>();
  running->id = nextRoutineId_++;
  running->owner = owner;
  // Lets ResumeRoutines notice that the owner has been freed without touching it.
  running->ownerToken = owner->LifetimeToken();
  running->root = routine.Release();
  RoutineHandle handle{running->id};
  RunningRoutine& entry = *running;
  routines_.push_back(std::move(running));
  // Runs at once up to its first wait. `entry` stays valid: entries are heap objects.
  entry.resuming = true;
  entry.root.resume();
  entry.resuming = false;
  // The routine may have ended, or been stopped from within, before its first wait. The finished
  // entry stays in routines_ until the next ResumeRoutines pass, because a walk may be in
  // progress.
  if (entry.stopped || entry.root.promise().finished) {
    entry.finished = true;
    entry.DestroyFrame();
    return entry.stopped ? RoutineHandle{} : handle;
  }
  return handle;
}

void Engine::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  for (auto& running : routines_) {
    if (running->id != handle.id || running->finished) continue;
    running->stopped = true;
    // A routine that stops itself is still executing here; StartRoutine or ResumeOne destroys its
    // frame afterwards.
    if (!running->resuming) {
      running->finished = true;
      running->DestroyFrame();
    }
    return;
  }
}

void Engine::StopAllRoutines(Component* owner) {
  for (auto& running : routines_) {
    if (running->owner != owner || running->finished) continue;
    running->stopped = true;
    if (!running->resuming) {
      running->finished = true;
      running->DestroyFrame();
    }
  }
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
  if (!handle) return false;
  for (const auto& running : routines_) {
    // A routine stopped while executing already counts as not running.
    if (running->id == handle.id) return !running->finished && !running->stopped;
  }
  return false;
}

size_t Engine::RunningRoutineCount() const {
  size_t count = 0;
  for (const auto& running : routines_) count += (!running->finished && !running->stopped) ? 1 : 0;
  return count;
}

void Engine::ResumeOne(RunningRoutine& running) {
  // Only the innermost child is tested and resumed; the routines above it are waiting for it.
  Routine::Handle leaf = running.root;
  while (leaf.promise().wait == WaitKind::Child && leaf.promise().child) leaf = leaf.promise().child;
  auto& promise = leaf.promise();
  bool ready = false;
  // A wait never ends in the frame it began: one begun in frame 10 can resume in frame 11 at the
  // earliest, even for zero seconds.
  const bool later_frame = time_.frameCount > promise.waitFrame;
  switch (promise.wait) {
    case WaitKind::None: ready = false; break;
    case WaitKind::NextFrame: ready = later_frame && !time_.inFixedStep; break;
    case WaitKind::ScaledSeconds: ready = later_frame && !time_.inFixedStep && time_.time >= promise.waitUntil - 1e-5; break;
    case WaitKind::RealSeconds: ready = later_frame && !time_.inFixedStep && time_.unscaledTime >= promise.waitUntil - 1e-5; break;
    case WaitKind::Condition: ready = later_frame && !time_.inFixedStep && promise.condition && promise.condition(); break;
    case WaitKind::FixedStep: ready = time_.inFixedStep && time_.fixedStepCount > promise.waitFixedStep; break;
    case WaitKind::Child: ready = false; break;
  }
  if (!ready) return;
  // Must be cleared before resuming, because the body sets its next wait as it runs and clearing
  // afterwards would wipe that out. The promise may also be gone by then.
  promise.wait = WaitKind::None;
  promise.condition = nullptr;
  running.resuming = true;
  leaf.resume();
  running.resuming = false;
  if (running.stopped || running.root.promise().finished) {
    running.finished = true;
    running.DestroyFrame();
  }
}

void Engine::ResumeRoutines(bool fixed_step_only) {
  const size_t count = routines_.size();  // routines started during the pass already ran
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    RunningRoutine& running = *routines_[i];
    if (running.finished) continue;
    // The token is tested first, so the owner pointer is not followed once the owner is gone. A
    // routine whose owner is switched off ends here for good.
    if (running.ownerToken.expired() || !running.owner->isActiveAndEnabled()) {
      running.finished = true;
      running.DestroyFrame();
      continue;
    }
    if (fixed_step_only) {
      Routine::Handle leaf = running.root;
      while (leaf.promise().wait == WaitKind::Child && leaf.promise().child) leaf = leaf.promise().child;
      if (leaf.promise().wait != WaitKind::FixedStep) continue;
    }
    ResumeOne(running);
  }
  // Erasing waits until the walk is over, so the indexes above stay valid.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r->finished; }),
                  routines_.end());
}

// Time ---------------------------------------------------------------------------------------

namespace Time {
float deltaTime() {
  const auto& t = Engine::Current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
double time() {
  const auto& t = Engine::Current().time();
  return t.inFixedStep ? t.fixedTime : t.time;
}
double unscaledTime() { return Engine::Current().time().unscaledTime; }
// Moves only once per Tick, so it cannot measure time within a frame.
double realtimeSinceStartup() { return Engine::Current().time().unscaledTime; }
float timeScale() { return Engine::Current().time().timeScale; }
// Negative scales become 0. At 0, game time stands still: no further physics steps come due and
// waits in scaled seconds hold.
void SetTimeScale(float scale) { Engine::Current().mutableTime().timeScale = std::max(0.0f, scale); }
long frameCount() { return Engine::Current().time().frameCount; }
}  // namespace Time

}  // namespace gridlot
