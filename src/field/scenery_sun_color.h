#pragma once
// Scenery: tints the sun and the sky for a time of day. Each frame the light takes
// `lightColorGradient` at `dayNight`; the sky material's "_Tint" (or "_SkyTint" where the
// material has no "_Tint") takes `skyboxColorGradient`, and its "_GroundColor"
// `skyboxGroundColorGradient`. A property counts as present once the material has a value for it.
#include "field/scenery_color_gradient.h"
#include "platform/engine/component.h"
#include "platform/engine/material.h"
#include "platform/engine/object.h"

namespace gridlot {

class Light;

class SunColor final : public Component {
 public:
  float dayNight = 0;  // 0..1
  ColorGradient lightColorGradient;
  ColorGradient skyboxColorGradient;
  ColorGradient skyboxGroundColorGradient;
  Ref<Light> light;
  // The scene's sky material (the engine has no global one); none: only the light is tinted.
  SharedMaterial skyMaterial;

  void Update() override;
};

}  // namespace gridlot
