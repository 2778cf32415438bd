#pragma once
// A pool of switched-off instances made by a factory: Take() switches a free one on (making
// a new one only when none is free); Give() switches it off and keeps it for reuse.
#include <functional>
#include <vector>

#include "platform/engine/game_object.h"

namespace gridlot {

template <class T>
class ObjectPool {
 public:
  using Factory = std::function<T*()>;  // returns a component on a fresh game object

  ObjectPool() = default;
  explicit ObjectPool(Factory factory) : factory_(std::move(factory)) {}

  void SetFactory(Factory factory) { factory_ = std::move(factory); }

  // Makes `count` instances ahead of time so play does not allocate.
  void Prewarm(int count) {
    while (static_cast<int>(free_.size()) < count) {
      T* instance = factory_();
      instance->gameObject()->SetActive(false);
      all_.emplace_back(instance);
      free_.emplace_back(instance);
    }
  }

  T* Take() {
    while (!free_.empty()) {
      T* instance = free_.back().get();
      free_.pop_back();
      if (!instance) continue;  // destroyed behind the pool's back
      instance->gameObject()->SetActive(true);
      return instance;
    }
    T* instance = factory_();
    all_.emplace_back(instance);
    instance->gameObject()->SetActive(true);
    return instance;
  }

  void Give(T* instance) {
    if (!instance) return;
    for (auto& free : free_) {
      if (free.get() == instance) return;  // already given back
    }
    instance->gameObject()->SetActive(false);
    free_.emplace_back(instance);
  }

  int FreeCount() const { return static_cast<int>(free_.size()); }
  int TotalCount() const { return static_cast<int>(all_.size()); }

 private:
  Factory factory_;
  std::vector<Ref<T>> all_;
  std::vector<Ref<T>> free_;
};

}  // namespace gridlot
