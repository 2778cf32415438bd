/*
 * Draws a whole-number caption and a bar fraction from one progress value; SetData jumps to a
 * value, while TweenValue moves there frame by frame through Display.
 */
#include "ui/progress_bar_controller.h"

#include <string>

#include "platform/engine/time.h"

namespace gridlot {

void ProgressBarController::SetData(int current, int maximum) {
  currentProgress = current;
  maxValue = maximum;
  Display(static_cast<float>(current));
}

void ProgressBarController::Display(float progress) {
  if (Text* text = txtProgress.get()) {
    text->text = std::to_string(static_cast<int>(progress)) + "/" + std::to_string(maxValue);
  }
  if (Slider* bar = slider.get()) bar->SetValue(progress / static_cast<float>(maxValue));
}

Routine ProgressBarController::TweenValue(int nextProgress) {
  const float from = static_cast<float>(currentProgress);
  const float to = static_cast<float>(nextProgress);
  float elapsed = 0;
  while (elapsed < kTweenSeconds) {
    // From 2 to 6, at 0.2 s the value is 2 + 4 * 0.4 = 3.6: the caption reads 3, the bar stands at
    // 3.6.
    Display(from + (to - from) * (elapsed / kTweenSeconds));
    co_await WaitForNextFrame{};
    elapsed += Time::deltaTime();
  }
  // The loop ends without drawing the final value, so it is set exactly here.
  Display(to);
  currentProgress = nextProgress;
}

}  // namespace gridlot
