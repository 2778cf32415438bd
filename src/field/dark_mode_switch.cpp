/*
 * Fades the spot light overlay in or out, using the object's active state to tell a hidden light
 * from a shown one. The caller must pass the same `fade` handle each time, or an older fade keeps
 * running beside the new one.
 */
#include "field/dark_mode_switch.h"

#include "field/moving_spot_light_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "platform/services/log.h"

namespace gridlot {

void SwitchDarkMode(MovingSpotLightController* spotLight, DarkMode mode, Vector2 lotSize, TweenHandle& fade) {
  fade.Kill();
  fade = {};
  if (!spotLight) {
    if (mode == DarkMode::On) Log::Warning("a dark level started but the scene has no spot light");
    return;
  }
  GameObject* object = spotLight->gameObject();
  // The fade outlives this call, so its callbacks hold a Ref and test it before each use.
  Ref<MovingSpotLightController> light(spotLight);
  auto alpha = [light] { return light ? light->ColorAlpha() : 0.0f; };
  auto set_alpha = [light](float value) {
    if (light) light->SetColorAlpha(value);
  };

  if (mode == DarkMode::On) {
    // Cleared before the object is shown, so an old alpha does not appear first.
    if (!object->activeSelf()) spotLight->SetColorAlpha(0);
    object->SetActive(true);
    spotLight->SetData(lotSize.x, lotSize.y);
    fade = Tween::Fade(object, alpha, set_alpha, 1.0f, kDarkFadeInSeconds);
    return;
  }
  if (!object->activeSelf()) {
    spotLight->SetColorAlpha(0);
    return;
  }
  fade = Tween::Fade(object, alpha, set_alpha, 0.0f, kDarkFadeOutSeconds).OnComplete([light] {
    if (light) light->gameObject()->SetActive(false);
  });
}

}  // namespace gridlot
