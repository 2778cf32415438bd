#pragma once
// A light in the scene. Directional lights shine along their object's forward axis; spot
// lights shine from the object's position along its forward axis within `spotAngle`.
// The renderer uses the first two directional lights as key and fill, and up to four spots.
// Intensity 1 is a full key light: the renderer balances it against the ambient so that faces
// turned to it stay short of white.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace gridlot {

enum class LightType { Directional, Spot };

class Light : public Component {
 public:
  Light() = default;
  Light(LightType light_type, Color light_color, float light_intensity)
      : type(light_type), color(light_color), intensity(light_intensity) {}

  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float spotAngle = 30.0f;  // full cone angle in degrees
  float range = 10.0f;      // world units over which a spot fades out
};

}  // namespace gridlot
