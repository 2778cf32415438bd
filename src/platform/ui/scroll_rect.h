#pragma once
// A viewport onto a content rectangle larger than it (a list of challenge cells): a drag
// that begins on the content or the viewport moves the content, which stays clamped so it
// always covers the viewport (a content smaller than the viewport stays at its top-left).
// After the finger lifts, the content glides on and slows down (inertia), in real time.
// Put a RectMask on the viewport so cells outside it are neither drawn nor touched.
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"

namespace gridlot {

class ScrollRect : public Component, public DragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's rectangle
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the glide speed kept after one second

  // 1 shows the top of the content, 0 its bottom (and 0 when it all fits).
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float position);
  Vector2 velocity() const { return velocity_; }  // canvas pixels per second
  void StopMovement() { velocity_ = {0, 0}; }
  bool isDragging() const { return dragging_; }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void LateUpdate() override;
  void OnDisable() override;

  // Moves the content back inside its limits; returns the canvas-pixel correction applied.
  Vector2 Clamp();

 private:
  RectTransform* viewportRect() const;
  // Moves the content by a distance in canvas pixels along the enabled axes.
  void MoveContent(Vector2 canvas_delta);

  bool dragging_ = false;
  Vector2 pointerStart_;        // screen pixels
  Vector2 contentStart_;        // the content's canvas position when the drag began
  Vector2 previousPosition_;    // the content's canvas position at the last LateUpdate
  Vector2 velocity_{0, 0};
};

}  // namespace gridlot
