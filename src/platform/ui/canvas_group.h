#pragma once
// Shared opacity and touch flags for a widget and everything under it. Groups nest: the
// alphas of the enabled groups on an object and its ancestors multiply, and interactable and
// blocksRaycasts hold only where every one of them allows it.
//   alpha           multiplies the drawn opacity; does not change what takes touches
//   interactable    off: buttons, sliders and toggles below ignore presses (they still take them)
//   blocksRaycasts  off: the widgets below let presses through to what lies beneath
#include "platform/engine/component.h"

namespace gridlot {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The state of `object` from the enabled groups on it and its ancestors.
  static State Combined(const GameObject* object);
  // This group's flags folded into a state from above (ignored while the group is disabled).
  State Apply(State above) const;
};

}  // namespace gridlot
