/*
 * Stores requests without checking names; playing the current state again restarts its clock, and
 * triggers leave it untouched.
 */
#include "field/animation_controller.h"

#include "platform/engine/time.h"

namespace gridlot {

void AnimationController::Play(const std::string& state) {
  currentState_ = state;
  stateStartTime_ = Time::time();
}

void AnimationController::SetTrigger(const std::string& trigger) {
  lastTrigger_ = trigger;
  ++triggerCount_;
}

}  // namespace gridlot
