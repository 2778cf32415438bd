#pragma once
// A coloured rectangle, optionally textured by a sprite named in the content. Sliced images
// keep their corners (sliceBorder) unscaled and stretch the rest (rounded panels); filled
// images show only fillAmount of the rectangle (bars, radial timers).
#include <string>

#include "platform/ui/graphic.h"

namespace gridlot {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::string sprite;  // empty: a plain rectangle in color
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360 only
  Vector4 sliceBorder{0, 0, 0, 0};  // Sliced: left, bottom, right, top, in canvas pixels
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace gridlot
