/*
 * Lays an invisible child over a button to catch presses while the button is off. Attach builds
 * the child, LateUpdate switches its raycast target opposite to the button's interactable state,
 * and a caught press shows the localised reason.
 */
#include "ui/disabled_button_notice.h"

#include "platform/engine/game_object.h"
#include "platform/services/localisation.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/toast_game_play_controller.h"

namespace gridlot {

DisabledButtonNotice* DisabledButtonNotice::Attach(Button* button, std::string reasonTerm) {
  GameObject* catcher = GameObject::Create("DisabledPress", &button->gameObject()->transform());
  catcher->AddComponent<RectTransform>()->Stretch();
  Image* area = catcher->AddComponent<Image>();
  area->color = Color{0, 0, 0, 0};
  DisabledButtonNotice* notice = catcher->AddComponent<DisabledButtonNotice>();
  notice->button = button;
  notice->reasonTerm = std::move(reasonTerm);
  // Set here as well, so the state is right before the first LateUpdate.
  area->raycastTarget = !button->interactable;
  return notice;
}

void DisabledButtonNotice::LateUpdate() {
  Image* area = gameObject()->GetComponent<Image>();
  if (area && button) area->raycastTarget = !button->interactable;
}

void DisabledButtonNotice::OnPointerClick(const PointerEvent&) {
  // The button may have been switched on since the last LateUpdate; such a press gets no toast.
  if (button && button->interactable) return;
  if (ToastGamePlayController* toast = ToastGamePlayController::Find())
    toast->ShowToast(Localisation::Instance().Get(reasonTerm), kToastSeconds, true);
}

}  // namespace gridlot
