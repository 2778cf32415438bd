/*
 * Turns an accepted click into onClick and the pressed state into a scale on the object's
 * RectTransform, either at once or through a tween.
 */
#include "platform/ui/button.h"

#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "platform/ui/rect_transform.h"

namespace gridlot {

void Button::OnPointerClick(const PointerEvent& event) {
  if (TakePressForClick()) onClick.Invoke();
}

void Button::ApplyStateLook(State state, bool instant) {
  RectTransform* rect = gameObject()->GetComponent<RectTransform>();
  if (!rect) return;
  float target = state == State::Pressed ? pressedScale : 1.0f;
  // A state change with the same target leaves the running tween alone.
  if (target == scaleTarget_ && !instant) return;
  scaleTarget_ = target;
  // Stops the previous tween, so two do not write feedbackScale together.
  scaleTween_.Kill();
  if (instant || pressAnimationSeconds <= 0) {
    rect->feedbackScale = target;
    return;
  }
  // The tween may outlive the RectTransform, so its callbacks test this Ref before use.
  Ref<RectTransform> scaled(rect);
  scaleTween_ = Tween::To([scaled] { return scaled ? scaled->feedbackScale : 1.0f; },
                          [scaled](float value) {
                            if (scaled) scaled->feedbackScale = value;
                          },
                          target, pressAnimationSeconds)
                    .SetUpdate(TweenTime::Unscaled)
                    .SetTarget(rect);
}

}  // namespace gridlot
