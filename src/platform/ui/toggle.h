#pragma once
// An on/off widget: a click flips isOn and raises onValueChanged. The checkmark graphic is
// drawn only while on (kept in step every frame). In a group, switching on switches the
// group's other toggles off.
#include "platform/engine/object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace gridlot {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;  // the checkmark
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void Awake() override;
  void OnDestroy() override;
  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void ApplyStateLook(State state, bool instant) override { ShowCheckmark(); }

 private:
  void Set(bool on, bool notify);
  void ShowCheckmark();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace gridlot
