/*
 * Keeps each object's active state and turns changes of it into component callbacks. An object is
 * active when its own switch and those of all its parents are on; the answer is cached and must be
 * forgotten before it is asked again after a change. Attach and PropagateActivation deliver Awake
 * and OnEnable and queue Start, using the component's flags so that nothing is delivered twice.
 * Creation and destruction are passed on to the engine, which owns the objects.
 */
#include "platform/engine/game_object.h"

#include <cassert>

#include "platform/engine/engine.h"

namespace gridlot {

GameObject::GameObject(Engine* engine, std::string object_name)
    : name(std::move(object_name)), engine_(engine), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateGameObject(std::move(name), parent);
}

void GameObject::Destroy(GameObject* object) {
  if (object) object->engine_->Destroy(object);
}

void GameObject::Destroy(Component* component) {
  if (component && component->gameObject()) component->gameObject()->engine_->Destroy(component);
}

// Marks the topmost parent, since that is where LoadScene looks; the whole tree is then kept.
void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = &object->transform_;
  while (root->parent()) root = root->parent();
  root->gameObject()->keepAcrossScenes_ = true;
}

GameObject* GameObject::Find(const std::string& name) { return Engine::Current().Find(name); }

bool GameObject::activeInHierarchy() const {
  if (activeInHierarchy_ == Cached::Unknown) {
    const Transform* parent = transform_.parent();
    // Asks upwards, and each parent caches its own answer, so later questions in the same tree are
    // cheap.
    const bool active = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
    activeInHierarchy_ = active ? Cached::Active : Cached::Inactive;
  }
  return activeInHierarchy_ == Cached::Active;
}

void GameObject::ForgetActiveInHierarchy() {
  // A child is answered without asking its parent only when its own switch is off, and that answer
  // does not depend on the parent, so it may stay cached.
  if (activeInHierarchy_ == Cached::Unknown) return;  // nothing below was asked since
  activeInHierarchy_ = Cached::Unknown;
  for (Transform* child : transform_.children()) child->gameObject()->ForgetActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  // On an inactive object Awake waits until PropagateActivation switches it on.
  if (!activeInHierarchy() || destroyed_) return;
  raw->awoken_ = true;
  Engine::Guarded(raw, "Awake", [raw] { raw->Awake(); });
  // Checked again because Awake may have disabled or destroyed the component or switched off its
  // object.
  if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy()) {
    raw->enabledCalled_ = true;
    Engine::Guarded(raw, "OnEnable", [raw] { raw->OnEnable(); });
    engine_->QueueStart(raw);
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before the switch changes. Under an inactive parent the result is the same before and
  // after, so no callbacks follow.
  bool was_active = activeInHierarchy();
  activeSelf_ = active;
  ForgetActiveInHierarchy();
  if (activeInHierarchy() != was_active) PropagateActivation(was_active);
}

void GameObject::OnParentChanged() {
  // Re-parenting under an inactive (or active) parent switches the subtree off (or on).
  bool now_active = activeInHierarchy();
  for (auto& component : components_) {
    // A mismatch between the new state and a delivered OnEnable shows that the subtree has really
    // changed; one such component is enough.
    if (now_active != component->enabledCalled_ && component->enabled_) {
      PropagateActivation(!now_active);
      return;
    }
  }
}

void GameObject::PropagateActivation(bool was_active) {
  bool now_active = activeInHierarchy();
  if (destroyed_) return;
  // Index loops: callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* component = components_[i].get();
    if (component->destroyed_) continue;
    if (now_active) {
      if (!component->awoken_) {
        component->awoken_ = true;
        Engine::Guarded(component, "Awake", [component] { component->Awake(); });
      }
      // enabledCalled_ pairs each OnEnable with one OnDisable; activity is asked again because
      // Awake may have switched the object off.
      if (component->enabled_ && !component->enabledCalled_ && activeInHierarchy()) {
        component->enabledCalled_ = true;
        Engine::Guarded(component, "OnEnable", [component] { component->OnEnable(); });
        engine_->QueueStart(component);
      }
    } else if (component->enabledCalled_) {
      component->enabledCalled_ = false;
      Engine::Guarded(component, "OnDisable", [component] { component->OnDisable(); });
      // Routines end after OnDisable, so the callback can still see them running.
      engine_->StopAllRoutines(component);
    }
  }
  for (size_t i = 0; i < transform_.children().size(); ++i) {
    GameObject* child = transform_.children()[i]->gameObject();
    // A child switched off by itself stays off either way, so its subtree is skipped.
    if (child->activeSelf_) child->PropagateActivation(was_active);
  }
}

}  // namespace gridlot
