/*
 * Samples three gradients at one clamped time of day and writes the colours to the light and the
 * sky material; either may be absent without stopping the other.
 */
#include "field/scenery_sun_color.h"

#include "platform/engine/light.h"

namespace gridlot {

void SunColor::Update() {
  const float time = Mathf::Clamp01(dayNight);
  if (Light* sun = light.get()) sun->color = lightColorGradient.Evaluate(time);
  if (!skyMaterial) return;
  const Color tint = skyboxColorGradient.Evaluate(time);
  // "_Tint" wins when the material has both properties.
  if (skyMaterial->HasProperty("_Tint")) {
    skyMaterial->SetColor("_Tint", tint);
  } else if (skyMaterial->HasProperty("_SkyTint")) {
    skyMaterial->SetColor("_SkyTint", tint);
  }
  skyMaterial->SetColor("_GroundColor", skyboxGroundColorGradient.Evaluate(time));
}

}  // namespace gridlot
