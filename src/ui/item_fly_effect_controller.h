#pragma once
// One flying reward icon: its image and the soft glow behind it. Stars and coins fly plain;
// power-up items fly with the glow on, so a granted item reads as special on its way to its
// button.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/image.h"

namespace gridlot {

class RectTransform;

class ItemFlyEffectController : public Component {
 public:
  static constexpr float kGlowScale = 1.6f;  // the glow's size against the icon's

  Ref<Image> icon;
  Ref<GameObject> uiEffect;  // the glow

  void SetEffectShown(bool shown);

  // An icon of `size` canvas pixels under `parent` with its glow (off); takes no presses.
  static ItemFlyEffectController* Create(RectTransform* parent, const std::string& sprite, float size);
};

}  // namespace gridlot
