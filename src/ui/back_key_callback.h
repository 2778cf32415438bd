#pragma once
// One entry of the back-key stack: an action and the identity the stack compares entries by
// (the object it belongs to and the name of the bound operation), so a popup removes exactly
// the entry its own Show pushed. Invoking an entry whose object is gone fails like a callback
// that raised an error, so the dispatcher drops it.
#include <functional>
#include <memory>
#include <string>

namespace gridlot {

class Object;

class BackKeyCallback {
 public:
  BackKeyCallback() = default;
  // `method` names the bound operation ("OnCloseClicked"); with `target` it is the identity.
  static BackKeyCallback Bind(const Object* target, std::string method, std::function<void()> action);
  // An action that belongs to no object (the quit prompt); `name` alone is its identity.
  static BackKeyCallback Unbound(std::string name, std::function<void()> action);

  // Same target object and same method.
  bool SameAs(const BackKeyCallback& other) const {
    return target_ == other.target_ && method_ == other.method_;
  }
  bool operator==(const BackKeyCallback& other) const { return SameAs(other); }

  const std::string& method() const { return method_; }
  bool TargetGone() const { return bound_ && lifetime_.expired(); }
  // Runs the action; throws std::runtime_error when the bound object is gone.
  void Invoke() const;

 private:
  const void* target_ = nullptr;
  std::string method_;
  std::function<void()> action_;
  std::weak_ptr<const void> lifetime_;
  bool bound_ = false;
};

}  // namespace gridlot
