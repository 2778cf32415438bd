#pragma once
// A named node of the scene: transform, active flag, layer, tag and components.
// Game objects are owned by the engine; create them with GameObject::Create and end them
// with Destroy (takes effect at the end of the frame).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace gridlot {

class Engine;

class GameObject : public Object {
 public:
  // Creates an active object in the current engine's scene, optionally under a parent
  // (local pose identity).
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Keeps the object (and its children) alive when the scene is replaced.
  static void DontDestroyOnLoad(GameObject* object);
  static GameObject* Find(const std::string& name);  // first active object with the name

  ~GameObject() override;

  std::string name;
  int layer = 0;     // 0..31; physics maps it to collision filtering
  std::string tag;   // "Road", "Floor", ... ; empty is untagged

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }

  bool activeSelf() const { return activeSelf_; }
  // Cached: asked for every object many times a frame, changed only by SetActive and parenting.
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool isDestroyed() const { return destroyed_; }
  bool keepAcrossScenes() const { return keepAcrossScenes_; }
  bool CompareTag(const std::string& other) const { return tag == other; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyed_) return typed;
    }
    return nullptr;
  }

  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyed_) out.push_back(typed);
    }
  }

  // GetComponents without a list: calls `visit(T*)` for each live component of type T.
  template <class T, class Visit>
  void ForEachComponent(Visit&& visit) const {
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroyed_) visit(typed);
    }
  }

  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children()) {
      if (T* found = child->gameObject()->GetComponentInChildren<T>(include_inactive)) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, include_inactive);
    return out;
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* found = t->gameObject()->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  GameObject(Engine* engine, std::string object_name);
  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged();
  // Forgets the cached activeInHierarchy of this object and everything under it.
  void ForgetActiveInHierarchy();
  // Runs OnEnable/OnDisable on this subtree after its activeInHierarchy changed.
  void PropagateActivation(bool was_active);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !activeInHierarchy()) return;
    GetComponents(out);
    for (Transform* child : transform_.children()) child->gameObject()->CollectInChildren(out, include_inactive);
  }

  Engine* engine_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  enum class Cached : uint8_t { Unknown, Active, Inactive };
  mutable Cached activeInHierarchy_ = Cached::Unknown;
  bool destroyed_ = false;
  bool keepAcrossScenes_ = false;
};

}  // namespace gridlot
