#pragma once
// A minimal animation controller: named states that are played at once, and trigger parameters
// that ask the controller to change state. The renderer reads the current state to pose the
// model; game code and tests read what was asked of it.
#include <string>

#include "platform/engine/component.h"

namespace gridlot {

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
};

class AnimationController : public Component {
 public:
  void Play(const std::string& state);
  void SetTrigger(const std::string& trigger);

  const std::string& currentState() const { return currentState_; }
  double stateStartTime() const { return stateStartTime_; }  // scaled engine seconds
  const std::string& lastTrigger() const { return lastTrigger_; }
  int triggerCount() const { return triggerCount_; }

 private:
  std::string currentState_ = "Idle";
  double stateStartTime_ = 0;
  std::string lastTrigger_;
  int triggerCount_ = 0;
};

}  // namespace gridlot
