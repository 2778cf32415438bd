#include "scenes/screens/confetti_shower.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace gridlot {

namespace {
constexpr float kGravity = -900.0f;  // canvas pixels per second², a light paper fall
constexpr float kSwayPixels = 60.0f;
}  // namespace

void ConfettiShower::OnEnable() {
  elapsed_ = 0;
  for (Piece& piece : pieces) Place(piece);
}

void ConfettiShower::Update() {
  elapsed_ += Time::deltaTime();
  for (Piece& piece : pieces) Place(piece);
}

void ConfettiShower::Place(Piece& piece) const {
  RectTransform* rect = piece.rect.get();
  Image* image = piece.image.get();
  if (!rect || !image) return;
  const float t = elapsed_;
  // Paper falls fast at first and then floats: the fall slows toward a steady speed.
  const float fall = piece.velocity.y * t + 0.5f * kGravity * t * t / (1.0f + t * 1.6f);
  const float sway = std::sin(piece.swayPhase + piece.swaySpeed * t) * kSwayPixels;
  rect->anchoredPosition = {piece.start.x + piece.velocity.x * t + sway, piece.start.y + fall};
  const float flip = std::fabs(std::cos(piece.swayPhase + piece.flipSpeed * t));
  rect->transform()->SetLocalScale({0.15f + 0.85f * flip, 1, 1});
  const float fade = Mathf::Clamp01((t - kFadeStartSeconds) / kFadeSeconds);
  image->color.a = 1.0f - fade;
}

}  // namespace gridlot
