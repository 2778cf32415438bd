#include "platform/ui/canvas_group.h"

#include "platform/engine/game_object.h"

namespace gridlot {

CanvasGroup::State CanvasGroup::Apply(State above) const {
  if (!enabled()) return above;
  return {above.alpha * alpha, above.interactable && interactable, above.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::State CanvasGroup::Combined(const GameObject* object) {
  // Walked in place: every button asks this each time it refreshes its look.
  State state;
  for (const Transform* current = object ? &object->transform() : nullptr; current; current = current->parent()) {
    current->gameObject()->ForEachComponent<CanvasGroup>([&](const CanvasGroup* group) { state = group->Apply(state); });
  }
  return state;
}

}  // namespace gridlot
