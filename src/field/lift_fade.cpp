#include "field/lift_fade.h"

#include "platform/engine/game_object.h"
#include "platform/engine/mesh_renderer.h"

namespace gridlot {

void LiftFade::Begin(GameObject& car, Transform& drawn) {
  if (IsFaded()) return;
  car_ = &car;
  drawn_ = drawn.gameObject();
  drawnScale_ = drawn.localScale();
  renderers_.clear();
  for (MeshRenderer* renderer : car.GetComponentsInChildren<MeshRenderer>(true)) {
    const SharedMaterial& original = renderer->sharedMaterial();
    if (!original) continue;
    SharedMaterial see_through = original->Clone();
    // Opaque kinds blend once made transparent; a contact shadow or glass blends already and
    // keeps its own kind, or the shadow would be drawn as a grey plate.
    if (!original->isTransparent()) see_through->SetKind(ShaderKind::Transparent);
    renderers_.push_back({renderer, original, see_through, original->color().a});
    renderer->SetSharedMaterial(see_through);
  }
}

void LiftFade::Apply(float opacity, float scale) {
  if (!IsFaded()) return;
  opacity = Mathf::Clamp01(opacity);
  for (FadedRenderer& faded : renderers_) {
    Color color = faded.seeThrough->color();
    color.a = faded.originalAlpha * opacity;
    faded.seeThrough->SetColor(color);
  }
  if (GameObject* drawn = drawn_.get()) drawn->transform().SetLocalScale(drawnScale_ * scale);
}

void LiftFade::Restore() {
  if (!IsFaded()) return;
  for (FadedRenderer& faded : renderers_) {
    if (MeshRenderer* renderer = faded.renderer.get()) renderer->SetSharedMaterial(faded.original);
  }
  renderers_.clear();
  if (GameObject* drawn = drawn_.get()) drawn->transform().SetLocalScale(drawnScale_);
  car_ = nullptr;
  drawn_ = nullptr;
}

}  // namespace gridlot
