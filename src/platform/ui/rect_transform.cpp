/*
 * Turns anchors, pivot, offset and size into canvas and screen rectangles, and works backwards for
 * the setters that aim at an edge, a size or a canvas point. Layouts are computed on demand:
 * LayoutOf climbs the transform parents to the nearest root canvas or rectangle, whose own Layout
 * climbs further, and LayoutChild places one rectangle in the result. No layout is stored, so a
 * changed ancestor shows in the next query, at the price of a walk up the hierarchy.
 */
#include "platform/ui/rect_transform.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"

namespace gridlot {

// An axis with zero scale has no inverse, so it yields 0 instead of an infinity or NaN that
// SetCanvasPosition would add to anchoredPosition.
Vector2 RectLayout::CanvasToLocal(Vector2 canvas) const {
  auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {divide(canvas.x - pivotPoint.x, scale.x), divide(canvas.y - pivotPoint.y, scale.y)};
}

// A negative scale swaps the corners; FromCorners sorts them again, so width and height stay
// non-negative.
Rect RectLayout::canvasRect() const {
  Rect local = localRect();
  return Rect::FromCorners(LocalToCanvas(local.min()), LocalToCanvas(local.max()));
}

Vector2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and leaves offsetMax alone. With pivot 0.5, size 100 and position 0,
// offsetMin is -50; setting -30 shifts by 20, giving size 80 and position 10, so the edges are -30
// and 50.
void RectTransform::SetOffsetMin(Vector2 value) {
  Vector2 shift = value - offsetMin();
  sizeDelta = sizeDelta - shift;
  anchoredPosition = {anchoredPosition.x + shift.x * (1 - pivot.x), anchoredPosition.y + shift.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 value) {
  Vector2 shift = value - offsetMax();
  sizeDelta = sizeDelta + shift;
  anchoredPosition = {anchoredPosition.x + shift.x * pivot.x, anchoredPosition.y + shift.y * pivot.y};
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

void RectTransform::SetSize(Vector2 size) {
  RectLayout parent = LayoutOf(transform()->parent());
  // Anchors that lie apart already give this much size. Under a parent 400 wide with anchors 0 and
  // 1, asking for 300 stores -100, and the result follows the parent if that is resized later.
  Vector2 span{parent.size.x * (anchorMax.x - anchorMin.x), parent.size.y * (anchorMax.y - anchorMin.y)};
  sizeDelta = size - span;
}

RectLayout RectTransform::LayoutChild(const RectLayout& parent, const RectTransform& child) {
  Rect parent_rect = parent.localRect();
  // Anchor points are in the parent's local units, measured from its pivot. A parent 400 wide with
  // pivot 0.5 runs from -200 to 200, so anchors 0.25 and 0.75 fall at -100 and 100, and a
  // sizeDelta of 20 makes the child 220 wide.
  Vector2 anchor_low{parent_rect.x + parent.size.x * child.anchorMin.x, parent_rect.y + parent.size.y * child.anchorMin.y};
  Vector2 anchor_high{parent_rect.x + parent.size.x * child.anchorMax.x, parent_rect.y + parent.size.y * child.anchorMax.y};
  Vector2 reference{anchor_low.x + (anchor_high.x - anchor_low.x) * child.pivot.x,
                    anchor_low.y + (anchor_high.y - anchor_low.y) * child.pivot.y};
  Vector3 local_scale = child.transform()->localScale();
  RectLayout layout;
  layout.pivot = child.pivot;
  layout.size = (anchor_high - anchor_low) + child.sizeDelta;
  layout.pivotPoint = parent.LocalToCanvas(reference + child.anchoredPosition);
  layout.scale = {parent.scale.x * local_scale.x, parent.scale.y * local_scale.y};
  if (float f = child.feedbackScale; f != 1.0f) {
    // About the rectangle's centre, whatever the pivot, so a pressed button stays in place.
    Vector2 centre{layout.size.x * (0.5f - layout.pivot.x), layout.size.y * (0.5f - layout.pivot.y)};
    // Must come before the scale changes, as it needs the unshrunk scale. With pivot 0, size 100,
    // scale 1 and f 0.9 the pivot moves by 5, so the rectangle covers 5 to 95.
    layout.pivotPoint += Vector2{layout.scale.x * centre.x * (1 - f), layout.scale.y * centre.y * (1 - f)};
    layout.scale = layout.scale * f;
  }
  return layout;
}

RectLayout RectTransform::LayoutOf(const Transform* transform) {
  for (const Transform* current = transform; current; current = current->parent()) {
    GameObject* object = current->gameObject();
    // Tested before the rectangle, because on an object with both the root canvas decides the
    // layout. An object with neither is skipped, and its local scale is not applied.
    if (Canvas* root = object->GetComponent<Canvas>(); root && root->isRootCanvas()) return root->RootLayout();
    if (RectTransform* rect = object->GetComponent<RectTransform>()) return rect->Layout();
  }
  return RectLayout{};  // no canvas above: a zero-size parent at the origin
}

RectLayout RectTransform::Layout() const {
  if (Canvas* root = gameObject()->GetComponent<Canvas>(); root && root->isRootCanvas()) return root->RootLayout();
  return LayoutChild(LayoutOf(transform()->parent()), *this);
}

Rect RectTransform::ScreenRect() const {
  Rect canvas_rect = CanvasRect();
  Canvas* root = canvas();
  float factor = root ? root->scaleFactor() : 1.0f;
  return {canvas_rect.x * factor, canvas_rect.y * factor, canvas_rect.width * factor, canvas_rect.height * factor};
}

void RectTransform::SetCanvasPosition(Vector2 canvas_point) {
  RectLayout parent = LayoutOf(transform()->parent());
  RectLayout here = LayoutChild(parent, *this);
  // Only the difference of the two points counts, so the anchors and any feedbackScale shift
  // cancel out.
  Vector2 local_shift = parent.CanvasToLocal(canvas_point) - parent.CanvasToLocal(here.pivotPoint);
  anchoredPosition += local_shift;
}

// Climbs to the top without stopping at the first hit, so nested canvases give way to the
// outermost one.
Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (const Transform* current = transform(); current; current = current->parent()) {
    if (Canvas* candidate = current->gameObject()->GetComponent<Canvas>()) found = candidate;
  }
  return found;
}

}  // namespace gridlot
