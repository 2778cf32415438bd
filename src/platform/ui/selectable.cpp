/*
 * Works out a widget's state from its flags and the current press, then shows it as a tint and
 * through ApplyStateLook. The pointer calls only record the press and refresh; the state itself is
 * derived anew each time.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_group.h"

namespace gridlot {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::Combined(gameObject()).interactable;
}

Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  return isPressed() ? State::Pressed : State::Normal;
}

void Selectable::RefreshLook() {
  State state = currentState();
  if (Graphic* graphic = targetGraphic.get(); graphic && transition == Transition::ColorTint) {
    switch (state) {
      case State::Normal: graphic->transitionTint = colors.normalColor; break;
      case State::Pressed: graphic->transitionTint = colors.pressedColor; break;
      case State::Disabled: graphic->transitionTint = colors.disabledColor; break;
    }
  }
  ApplyStateLook(state, false);
}

// Drops the press and sets the normal look directly, since currentState may report Disabled while
// the widget is being switched off.
void Selectable::OnDisable() {
  armed_ = false;
  held_ = false;
  over_ = false;
  if (Graphic* graphic = targetGraphic.get(); graphic && transition == Transition::ColorTint) {
    graphic->transitionTint = colors.normalColor;
  }
  ApplyStateLook(State::Normal, true);
}

// Disarms even when it refuses, so a press yields at most one click, and the widget must be
// interactable both at the press and now.
bool Selectable::TakePressForClick() {
  bool armed = armed_;
  armed_ = false;
  return armed && IsInteractable();
}

void Selectable::OnPointerDown(const PointerEvent& event) {
  armed_ = IsInteractable();
  held_ = true;
  over_ = true;
  RefreshLook();
}

void Selectable::OnPointerMove(const PointerEvent& event) {
  over_ = event.overPressTarget && event.eligibleForClick;
  RefreshLook();
}

// armed_ stays set here because the click arrives after the release.
void Selectable::OnPointerUp(const PointerEvent& event) {
  held_ = false;
  over_ = false;
  RefreshLook();
}

}  // namespace gridlot
