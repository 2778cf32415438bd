/*
 * Builds back-key entries and runs them, using a weak lifetime token to notice that the target
 * object is gone.
 */
#include "ui/back_key_callback.h"

#include <stdexcept>

#include "platform/engine/object.h"

namespace gridlot {

BackKeyCallback BackKeyCallback::Bind(const Object* target, std::string method, std::function<void()> action) {
  BackKeyCallback callback;
  callback.target_ = target;
  callback.method_ = std::move(method);
  callback.action_ = std::move(action);
  // With no target `bound_` stays false, so TargetGone is false and an unbound entry can run at
  // any time.
  if (target) {
    callback.lifetime_ = target->LifetimeToken();
    callback.bound_ = true;
  }
  return callback;
}

BackKeyCallback BackKeyCallback::Unbound(std::string name, std::function<void()> action) {
  return Bind(nullptr, std::move(name), std::move(action));
}

void BackKeyCallback::Invoke() const {
  if (TargetGone()) throw std::runtime_error("the object of back-key callback " + method_ + " is gone");
  if (action_) action_();
}

}  // namespace gridlot
