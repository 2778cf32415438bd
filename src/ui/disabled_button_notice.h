#pragma once
// Says why a button does not react: while the button is switched off, a press on it shows a
// game-play toast with the reason instead of doing nothing. The button's own behaviour is
// untouched; a see-through catcher over it takes the press only while it is off.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_handler.h"

namespace gridlot {

class DisabledButtonNotice final : public Component, public PointerHandler {
 public:
  static constexpr float kToastSeconds = 2.0f;

  // Lays the catcher over `button`; `reasonTerm` is the localisation term of the reason.
  static DisabledButtonNotice* Attach(Button* button, std::string reasonTerm);

  Ref<Button> button;
  std::string reasonTerm;

  void LateUpdate() override;
  void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace gridlot
