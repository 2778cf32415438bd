#include "platform/ui/button.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace gridlot {

void Button::OnPointerClick(const PointerEvent& event) {
  if (TakePressForClick()) onClick.Invoke();
}

void Button::ApplyStateLook(State state) {
  if (RectTransform* rect = gameObject()->GetComponent<RectTransform>()) {
    rect->feedbackScale = state == State::Pressed ? pressedScale : 1.0f;
  }
}

}  // namespace gridlot
