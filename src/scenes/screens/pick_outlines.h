#pragma once
// While the destroy-car pick runs, a bright frame round every car that can be picked, drawn on
// the pick overlay itself, so the frames stand out above the dimmed field. It follows the cars
// on the screen each frame (the camera may still be settling).
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/rect.h"

namespace gridlot {

class Image;
class MovableController;
class RectTransform;

class PickOutlines final : public Component {
 public:
  static constexpr float kThickness = 9.0f;  // canvas pixels
  static constexpr float kHeight = 0.5f;     // world height of the framed corners: the body's top

  // Screen rectangle (pixels, y up) round the car's footprint at body height.
  static Rect ScreenFrameOf(const MovableController& car);

  void LateUpdate() override;
  int shownFrames() const { return shown_; }

 private:
  struct Frame {
    Ref<Image> sides[4];
  };
  Frame& FrameAt(size_t index);
  std::vector<Frame> frames_;
  int shown_ = 0;
};

}  // namespace gridlot
