#pragma once
// A pressable widget: onClick runs when a press that began on the button is released on it
// without having been dragged away. While pressed the button shrinks to pressedScale about
// its pivot, so the player feels the press.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace gridlot {

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  float pressedScale = 0.95f;

  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void ApplyStateLook(State state) override;
};

}  // namespace gridlot
