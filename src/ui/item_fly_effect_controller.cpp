/*
 * Builds a flying icon as a small tree: a square root that carries the controller, with a glow and
 * an image inside it. Create hands back the controller with the glow off, and SetEffectShown
 * switches it later.
 */
#include "ui/item_fly_effect_controller.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"

namespace gridlot {

namespace {

Color GlowColour() { return Color::FromHex(0xfff1a8, 0.55f); }

}  // namespace

void ItemFlyEffectController::SetEffectShown(bool shown) {
  if (GameObject* effect = uiEffect.get()) effect->SetActive(shown);
}

ItemFlyEffectController* ItemFlyEffectController::Create(RectTransform* parent, const std::string& sprite, float size) {
  RectTransform* root = UiBuilder(parent).MakeRect("FlyingIcon", Anchor::Centre, {0, 0}, {size, size});
  UiBuilder inside(root);
  // Made before the icon so that it lies behind it; at size 100 the glow is 160 wide and shows 30
  // pixels past each edge.
  Image* glow =
      inside.MakePanel("Glow", Anchor::Centre, {0, 0}, {size * kGlowScale, size * kGlowScale}, GlowColour(), "circle");
  glow->type = Image::Type::Simple;
  glow->raycastTarget = false;
  Image* image = inside.MakePanel("Icon", Anchor::Stretch, {0, 0}, {0, 0}, Color::White(), sprite);
  image->type = Image::Type::Simple;
  image->preserveAspect = true;
  image->raycastTarget = false;
  ItemFlyEffectController* effect = root->gameObject()->AddComponent<ItemFlyEffectController>();
  effect->icon = image;
  effect->uiEffect = glow->gameObject();
  effect->SetEffectShown(false);
  return effect;
}

}  // namespace gridlot
