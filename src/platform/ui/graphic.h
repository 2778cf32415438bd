#pragma once
// Base of everything a canvas draws (texts, images). A graphic takes touches when
// raycastTarget is set and every canvas group above blocks raycasts.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace gridlot {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  // Set by the button, slider or toggle that uses this graphic to show its state; multiplies color.
  Color transitionTint = Color::White();

  void Awake() override;  // adds the RectTransform every widget has
  RectTransform* rectTransform() const;
  // color × transitionTint, with the alpha also multiplied by `group_alpha`.
  Color DrawColor(float group_alpha) const;
};

}  // namespace gridlot
