/*
 * Gives each graphic a RectTransform if it lacks one and combines its colours for drawing.
 */
#include "platform/ui/graphic.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace gridlot {

void Graphic::Awake() {
  if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Color Graphic::DrawColor(float group_alpha) const {
  // Alphas multiply: 0.8 with a tint of 0.5 in a group at 0.5 draws at 0.2.
  return {color.r * transitionTint.r, color.g * transitionTint.g, color.b * transitionTint.b,
          color.a * transitionTint.a * group_alpha};
}

}  // namespace gridlot
