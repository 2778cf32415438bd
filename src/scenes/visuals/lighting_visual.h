#pragma once
// The lights of dark levels: the dark overlay, a plane above every car and obstacle whose
// shader darkens all but a round lit spot, and the moving light at the spot's centre with a
// warm spot lamp over it, all under one `MovingSpotLightController`. Built switched off with
// "_ColorAlpha" 0; the game controller's dark mode switches it on (SwitchDarkMode).
namespace gridlot {

class MovingSpotLightController;
class Transform;

inline constexpr float kDarkOverlayHeight = 2.6f;  // world y: above cars, bollards and robots

MovingSpotLightController* AttachLighting(Transform* parent = nullptr);

}  // namespace gridlot
