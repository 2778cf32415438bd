/*
 * Holds the members of an exclusive set and switches the rest off when one goes on. Toggle
 * registers itself through SetGroup and reports from Set. Switching a member off calls back into
 * Toggle::Set, which reads allowSwitchOff and ActiveToggles here, so the two classes depend on
 * each other's order of steps.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/ui/toggle.h"

namespace gridlot {

void ToggleGroup::Register(Toggle* toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end()) toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  // Entries whose toggle no longer exists are dropped in the same pass.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [toggle](const Ref<Toggle>& member) { return !member || member.get() == toggle; }),
                 toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
  auto members = toggles_;  // switching others off runs their listeners
  for (auto& member : members) {
    // SetIsOn raises onValueChanged on the others even when the toggle that went on was set
    // without notifying.
    if (Toggle* other = member.get(); other && other != toggle && other->isOn()) other->SetIsOn(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& member) { return member && member->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (auto& member : toggles_) {
    if (member && member->isOn()) on.push_back(member.get());
  }
  return on;
}

void ToggleGroup::SetAllTogglesOff() {
  bool previous = allowSwitchOff;
  // Toggle::Set refuses to switch off a group's last lit toggle unless this flag is on, so it is
  // raised for the loop and put back afterwards.
  allowSwitchOff = true;
  auto members = toggles_;
  for (auto& member : members) {
    if (member) member->SetIsOn(false);
  }
  allowSwitchOff = previous;
}

}  // namespace gridlot
