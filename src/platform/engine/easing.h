#pragma once
// Easing curves for tweens. The numeric values are the identifiers stored in content
// (tilt steps, bollard moves), so they must not be reordered.
#include <optional>

namespace gridlot {

enum class Ease : int {
  Linear = 0,
  InQuad = 1, OutQuad = 2, InOutQuad = 3,
  InCubic = 4, OutCubic = 5, InOutCubic = 6,
  InQuart = 7, OutQuart = 8, InOutQuart = 9,
  InQuint = 10, OutQuint = 11, InOutQuint = 12,
  InSine = 13, OutSine = 14, InOutSine = 15,
  InCirc = 16, OutCirc = 17, InOutCirc = 18,
  InExpo = 19, OutExpo = 20, InOutExpo = 21,
  InElastic = 22, OutElastic = 23, InOutElastic = 24,  // amplitude 1, period 0.3 (0.45 for InOut)
  InBack = 25, OutBack = 26, InOutBack = 27,           // overshoot 1.70158 (x1.525 for InOut)
  InBounce = 28, OutBounce = 29, InOutBounce = 30,
};

inline constexpr int kEaseCount = 31;

// Eased progress for progress t in [0, 1] (clamped). Every curve returns exactly 0 at t = 0
// and exactly 1 at t = 1; Elastic and Back leave [0, 1] in between.
float Evaluate(Ease ease, float t);

// The easing stored under `identifier` in content, or nothing when it names no easing.
std::optional<Ease> EaseFromIdentifier(int identifier);

// "OutQuad", ... for log messages.
const char* EaseName(Ease ease);

}  // namespace gridlot
