#pragma once
// A pressable widget: onClick runs when a press that began on the button is released on it
// without having been dragged away. While pressed the button shrinks to pressedScale about
// its centre (a short real-time tween each way), so the player feels the press.
#include "platform/engine/tween_handle.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace gridlot {

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  float pressedScale = 0.95f;
  float pressAnimationSeconds = 0.08f;  // 0: jumps

  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void ApplyStateLook(State state, bool instant) override;

 private:
  float scaleTarget_ = 1.0f;
  TweenHandle scaleTween_;
};

}  // namespace gridlot
