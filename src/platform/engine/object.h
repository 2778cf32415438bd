#pragma once
// Base of everything the engine owns (game objects, components), and `Ref<T>`: a pointer
// that knows when its target has been destroyed, so a routine that waits and then touches
// a car finds out the car is gone instead of touching freed memory.
#include <memory>
#include <string>

namespace gridlot {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<const void> LifetimeToken() const { return lifetime_; }

 private:
  std::shared_ptr<const char> lifetime_ = std::make_shared<const char>('\0');
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) token_ = target->LifetimeToken();
  }
  T* get() const { return target_ && !token_.expired() ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> token_;
};

}  // namespace gridlot
