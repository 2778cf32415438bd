#pragma once
// Base of the widgets a player presses (buttons, sliders, toggles): the interactable flag, the
// pressed state and the colour tint of the target graphic for each state. The look follows the
// state at once on presses and every frame in LateUpdate (canvas groups may change above).
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"

namespace gridlot {

class Selectable : public Component, public PointerHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Pressed, Disabled };
  struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  };

  bool interactable = true;
  Ref<Graphic> targetGraphic;  // tinted by state; defaults to the graphic on the same object
  Transition transition = Transition::ColorTint;
  ColorBlock colors;

  // Own flag and every canvas group above allow it, and the widget is switched on.
  bool IsInteractable() const;
  bool isPressed() const { return held_ && over_ && IsInteractable(); }
  State currentState() const;
  void RefreshLook();

  void Awake() override;
  void LateUpdate() override { RefreshLook(); }
  void OnDisable() override;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerMove(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 protected:
  // `instant`: no animation (the widget is being switched off).
  virtual void ApplyStateLook(State state, bool instant) {}
  // The current press began while the widget was interactable; cleared by TakePressForClick.
  bool TakePressForClick();

 private:
  bool armed_ = false;
  bool held_ = false;  // a press began on this widget and is not released
  bool over_ = false;  // the pointer is over it and the press can still click
};

}  // namespace gridlot
