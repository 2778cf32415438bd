/*
 * Scrolls a content rectangle by moving its pivot in canvas pixels, first under the finger and
 * then by gliding. OnBeginDrag records where finger and content started, OnDrag places the content
 * relative to that, and LateUpdate measures the speed during the drag and spends it afterwards.
 * Drag and glide steps both end in Clamp, which holds the content to the viewport's edges.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/canvas.h"

namespace gridlot {

RectTransform* ScrollRect::viewportRect() const {
  if (RectTransform* view = viewport.get()) return view;
  return gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::MoveContent(Vector2 canvas_delta) {
  RectTransform* moving = content.get();
  if (!moving) return;
  Vector2 at = moving->CanvasPosition();
  moving->SetCanvasPosition({at.x + (horizontal ? canvas_delta.x : 0), at.y + (vertical ? canvas_delta.y : 0)});
}

Vector2 ScrollRect::Clamp() {
  RectTransform* moving = content.get();
  RectTransform* view = viewportRect();
  if (!moving || !view) return {0, 0};
  Rect inner = moving->CanvasRect();
  Rect outer = view->CanvasRect();
  // Returns the shift for one axis. With a view from 0 to 100 and content of size 300, a low edge
  // at 20 gives -20, and one at -220 leaves the high edge at 80 and gives 20. Content that fits is
  // pinned instead, to the top vertically and to the left horizontally.
  auto correction = [](float low, float size, float view_low, float view_size, bool keep_high_edge) {
    if (size <= view_size) return keep_high_edge ? (view_low + view_size) - (low + size) : view_low - low;
    if (low > view_low) return view_low - low;
    if (low + size < view_low + view_size) return (view_low + view_size) - (low + size);
    return 0.0f;
  };
  Vector2 fix{horizontal ? correction(inner.x, inner.width, outer.x, outer.width, false) : 0.0f,
              vertical ? correction(inner.y, inner.height, outer.y, outer.height, true) : 0.0f};
  if (fix.x != 0 || fix.y != 0) MoveContent(fix);
  return fix;
}

float ScrollRect::verticalNormalizedPosition() const {
  RectTransform* moving = content.get();
  RectTransform* view = viewportRect();
  if (!moving || !view) return 0;
  Rect inner = moving->CanvasRect();
  Rect outer = view->CanvasRect();
  float range = inner.height - outer.height;
  // Content that fits has nothing to scroll, and a zero range must not reach the division.
  // Otherwise, with a view from 0 to 100 and content 300 high starting at -200, the range is 200
  // and the result 1.
  if (range <= 0) return 0;
  return Mathf::Clamp01((outer.y - inner.y) / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
  RectTransform* moving = content.get();
  RectTransform* view = viewportRect();
  if (!moving || !view) return;
  Rect inner = moving->CanvasRect();
  Rect outer = view->CanvasRect();
  float range = std::max(0.0f, inner.height - outer.height);
  float wanted_bottom = outer.y - Mathf::Clamp01(position) * range;
  bool was_vertical = vertical;
  // MoveContent drops movement on a disabled axis, so the flag is raised for this call to let code
  // position the content even when dragging along it is off.
  vertical = true;
  MoveContent({0, wanted_bottom - inner.y});
  vertical = was_vertical;
  velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {0, 0};
  pointerStart_ = event.position;
  contentStart_ = content->CanvasPosition();
  previousPosition_ = contentStart_;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  RectTransform* moving = content.get();
  if (!dragging_ || !moving) return;
  Canvas* root = moving->canvas();
  float factor = root ? root->scaleFactor() : 1.0f;
  // Measured from the start of the drag, not from the last event, so content held at a limit lines
  // up with the finger again when it returns. At scale factor 2, 60 screen pixels move it 30
  // canvas pixels.
  Vector2 pointer_delta = (event.position - pointerStart_) / factor;
  Vector2 target{contentStart_.x + (horizontal ? pointer_delta.x : 0), contentStart_.y + (vertical ? pointer_delta.y : 0)};
  moving->SetCanvasPosition(target);
  Clamp();
}

// The velocity is kept, because the glide in LateUpdate starts from it.
void ScrollRect::OnEndDrag(const PointerEvent& event) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
  RectTransform* moving = content.get();
  if (!moving) return;
  float dt = Time::unscaledDeltaTime();
  // Without elapsed time the speed below would divide by zero.
  if (dt <= 0) return;
  Vector2 now = moving->CanvasPosition();
  if (dragging_) {
    // Smoothed drag speed, so the glide carries on at the speed the finger had.
    Vector2 speed = (now - previousPosition_) / dt;
    velocity_ = Vector2::Lerp(velocity_, speed, dt * 10);
  } else if (inertia && velocity_.sqrMagnitude() > 1.0f) {
    // The power makes the slowdown independent of frame rate: two frames of 0.5 s multiply to the
    // same factor as one of 1 s. The glide ends once the speed is 1 canvas pixel per second or
    // less.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    MoveContent(velocity_ * dt);
    Vector2 fix = Clamp();
    // A correction means the content reached a limit, so that axis stops while the other glides
    // on.
    if (fix.x != 0) velocity_.x = 0;
    if (fix.y != 0) velocity_.y = 0;
  } else {
    velocity_ = {0, 0};
    // Clamps at rest too, so a resized content or viewport is brought back within the limits.
    Clamp();
  }
  previousPosition_ = moving->CanvasPosition();
}

}  // namespace gridlot
