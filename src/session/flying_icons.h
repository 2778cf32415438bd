#pragma once
// Small icons that fly across the screen into a counter: stars into the star counter, coins
// into the coin counter, power-up items into their button. One icon leaves per frame; each pops
// in (scale 0 to 1 in 0.2 s, the i-th after i × 0.02 s) while it follows a four-point path with
// InQuad easing; on arrival the destination punches to 1.3 and back in 0.1 s and the icon goes.
//
// Positions are canvas pixels of the parent's canvas. The star and coin offsets are authored in
// the original canvas's world units, where 1/50 of a unit is 100 canvas pixels here; the item
// offsets are canvas pixels, their depth component taken as the canvas's vertical.
#include <array>
#include <functional>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace gridlot {

class RectTransform;

enum class FlyingIconKind { Star, Coin, Item };

struct FlyingIconRequest {
  FlyingIconKind kind = FlyingIconKind::Star;
  int count = 1;
  Vector2 fromPosition;             // canvas pixels
  Ref<RectTransform> destination;   // where the icons land
  Ref<RectTransform> parent;        // what they fly under
  std::string sprite;
  Vector3 overideScale{0, 0, 0};    // the icons' scale when not zero (x also widens the spread)
  float delay = 0;                  // scaled seconds before the first icon
  std::function<void()> onFinished;  // after the last icon has landed
};

namespace FlyingIcons {

inline constexpr float kStarCanvasPixelsPerUnit = 5000.0f;  // 1/50 unit = 100 canvas pixels
inline constexpr float kIconSize = 90.0f;                   // canvas pixels
inline constexpr float kPopSeconds = 0.2f;
inline constexpr float kStaggerSeconds = 0.02f;
inline constexpr float kPunchScale = 0.3f;
inline constexpr float kPunchSeconds = 0.1f;

// How many icons fly for `count` items: the count itself up to 10, beyond it clamp(count × 3,
// 40, 60) for stars and items and clamp(count / 3, 10, 30) for coins.
int IconCount(FlyingIconKind kind, int count);
float PathSeconds(FlyingIconKind kind);
// The path's four points (start, two control points, end) for one icon. `random01` gives
// uniform values in [0, 1].
std::array<Vector2, 4> Path(FlyingIconKind kind, int count, Vector2 from, Vector2 to, Vector3 overideScale,
                            const std::function<float()>& random01);
// A point at `fraction` of the polyline's length, starting from `start`.
Vector2 AlongPolyline(Vector2 start, const std::array<Vector2, 4>& points, float fraction);

// The effect, to be started as a routine of its owner.
Routine Fly(FlyingIconRequest request);

}  // namespace FlyingIcons
}  // namespace gridlot
