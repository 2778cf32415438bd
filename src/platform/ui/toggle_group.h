#pragma once
// Makes the toggles that name this group exclusive: switching one on switches the others off.
// Without allowSwitchOff, the toggle that is on cannot be switched off by a click.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace gridlot {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;  // the members that are on
  void SetAllTogglesOff();

 private:
  friend class Toggle;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  void NotifyToggleOn(Toggle* toggle);
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace gridlot
