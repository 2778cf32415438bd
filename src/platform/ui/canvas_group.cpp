#include "platform/ui/canvas_group.h"

#include <vector>

#include "platform/engine/game_object.h"

namespace gridlot {

CanvasGroup::State CanvasGroup::Apply(State above) const {
  if (!enabled()) return above;
  return {above.alpha * alpha, above.interactable && interactable, above.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::State CanvasGroup::Combined(const GameObject* object) {
  State state;
  std::vector<CanvasGroup*> groups;
  for (const Transform* current = object ? &object->transform() : nullptr; current; current = current->parent()) {
    groups.clear();
    current->gameObject()->GetComponents(groups);
    for (CanvasGroup* group : groups) state = group->Apply(state);
  }
  return state;
}

}  // namespace gridlot
