#pragma once
// A bar with a "value/maximum" caption, used by the mission rows and the garage's piece
// counters. Callers pass a positive maximum.
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace gridlot {

class ProgressBarController : public Component {
 public:
  static constexpr float kTweenSeconds = 0.5f;

  Ref<Slider> slider;     // 0..1
  Ref<Text> txtProgress;  // may be absent: only the bar is set then
  int maxValue = 0;
  int currentProgress = 0;

  void SetData(int currentProgress, int maxValue);
  // Counts from currentProgress to nextProgress over 0.5 s (the text truncated to whole
  // numbers, the bar unrounded) and ends with currentProgress = nextProgress.
  Routine TweenValue(int nextProgress);

 private:
  void Display(float progress);
};

}  // namespace gridlot
