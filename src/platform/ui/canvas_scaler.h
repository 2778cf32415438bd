#pragma once
// Scales a canvas so layouts are authored in reference pixels whatever the screen.
// The default matches the screen's shape: on a screen narrower than the reference (taller
// phones) the width fits, on a wider one (a landscape window) the height fits, so the whole
// reference layout is always on screen.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace gridlot {

class CanvasScaler : public Component {
 public:
  enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend of width and height fits by matchWidthOrHeight
    Expand,              // the smaller of the two fits: the reference stays whole on screen
    Shrink,              // the larger of the two fits: the reference fills the screen
  };

  Vector2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;  // 0 fits the width, 1 the height, blended logarithmically

  // Screen pixels per canvas pixel on a screen of this size.
  float ScaleFactorFor(Vector2 screen_size) const;
};

}  // namespace gridlot
