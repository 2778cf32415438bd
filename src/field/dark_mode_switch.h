#pragma once
// Switching a level's dark mode on and off: the game controller's SetDarkLevel.
#include "platform/engine/math.h"
#include "platform/engine/tween_handle.h"

namespace gridlot {

class MovingSpotLightController;

enum class DarkMode { Off, On };

inline constexpr float kDarkFadeInSeconds = 0.7f;
inline constexpr float kDarkFadeOutSeconds = 1.0f;

// On: shows the spot light, restarts it for a lot of `lotSize` cells and fades "_ColorAlpha"
// up to 1 over 0.7 s. Off: fades it down to 0 over 1 s, then hides the spot light. `fade` is
// the caller's handle of the running fade: it is stopped first, and the new fade starts from
// the alpha the overlay shows (0 while hidden), so a switch in the middle of a fade, or a
// switch to the mode already on, does not flash. Without a spot light: logged, nothing done.
void SwitchDarkMode(MovingSpotLightController* spotLight, DarkMode mode, Vector2 lotSize, TweenHandle& fade);

}  // namespace gridlot
