/*
 * Keeps a toggle's value, its checkmark and its group in agreement. Clicks and both setters end in
 * Set, which first checks whether the group lets the last lit toggle go off. It then stores the
 * value, updates the checkmark, tells the group and last of all the listeners.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/toggle_group.h"

namespace gridlot {

void Toggle::Awake() {
  Selectable::Awake();
  ShowCheckmark();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* current = group_.get()) current->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* current = group_.get()) current->Unregister(this);
  group_ = group;
  if (!group) return;
  group->Register(this);
  if (isOn_) group->NotifyToggleOn(this);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* current = group_.get();
  // The group keeps one toggle on unless it allows none.
  if (!on && current && !current->allowSwitchOff && current->ActiveToggles().size() == 1) return;
  // Stored before the group is told. The toggle that was on then finds ActiveToggles().size() at 2
  // and may go off; with this one not yet counted the size would be 1 and its Set would refuse.
  isOn_ = on;
  ShowCheckmark();
  if (on && current) current->NotifyToggleOn(this);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheckmark() {
  if (Graphic* checkmark = graphic.get()) checkmark->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent& event) {
  if (TakePressForClick()) SetIsOn(!isOn_);
}

}  // namespace gridlot
