#pragma once
// The win's confetti: paper pieces that start above the top of the screen each time the canvas
// is switched on, fall with a sway, flip as they go (their width swings) and fade out over the
// last second, so nothing is left hanging over the next level.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace gridlot {

class Image;
class RectTransform;

class ConfettiShower final : public Component {
 public:
  static constexpr float kFadeStartSeconds = 2.0f;
  static constexpr float kFadeSeconds = 0.9f;  // gone before the game hides the canvas at 3 s

  struct Piece {
    Ref<Image> image;
    Ref<RectTransform> rect;
    Vector2 start{}, velocity{};
    float swayPhase = 0, swaySpeed = 0, flipSpeed = 0;
  };
  std::vector<Piece> pieces;

  float elapsed() const { return elapsed_; }

  void OnEnable() override;
  void Update() override;

 private:
  void Place(Piece& piece) const;
  float elapsed_ = 0;
};

}  // namespace gridlot
