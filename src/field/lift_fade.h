#pragma once
// A car fading and shrinking as the magnet lifts it off the lot. Car materials are shared (the
// wheels and glass of every car use one each), so each renderer of the lifted car wears a
// see-through copy of its own material while it fades; Restore gives every renderer its own
// material back and the drawn part its size, so the car leaves its pool looking as painted.
#include <vector>

#include "platform/engine/material.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace gridlot {

class GameObject;
class MeshRenderer;
class Transform;

class LiftFade {
 public:
  // Takes over the look of every renderer under `car`; `drawn` is the part that shrinks. A
  // second call while faded does nothing.
  void Begin(GameObject& car, Transform& drawn);
  // `opacity` 1 shows the car as painted, 0 not at all; `scale` is a share of the drawn part's size.
  void Apply(float opacity, float scale);
  // The car as it was before Begin; nothing happens when it is not faded.
  void Restore();
  bool IsFaded() const { return car_.get() != nullptr; }

 private:
  struct FadedRenderer {
    Ref<MeshRenderer> renderer;
    SharedMaterial original;
    SharedMaterial seeThrough;
    float originalAlpha = 1;
  };
  Ref<GameObject> car_;
  Ref<GameObject> drawn_;
  Vector3 drawnScale_{1, 1, 1};
  std::vector<FadedRenderer> renderers_;
};

}  // namespace gridlot
