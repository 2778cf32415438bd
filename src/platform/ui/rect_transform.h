#pragma once
// The rectangle of a widget, placed inside its parent's rectangle as the common engine does:
// anchors (fractions of the parent rectangle), a pivot (fraction of the own rectangle), the
// pivot's offset from the anchor reference point, and the size beyond the anchors' span.
//
// Coordinates: canvas pixels are reference pixels (1080 x 1920 for a portrait phone when the
// canvas has a scaler), origin at the canvas's lower-left corner, y up. Screen pixels are the
// same picture times the canvas's scale factor. The transform's local scale (x, y) scales the
// rectangle and its children about the pivot; the transform's position and rotation are not
// used by widgets.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/rect.h"

namespace gridlot {

class Canvas;

// Where a rectangle ended up: the pivot in canvas pixels and canvas pixels per local unit.
struct RectLayout {
  Vector2 pivotPoint{0, 0};  // canvas pixels
  Vector2 scale{1, 1};       // canvas pixels per local unit, ancestors' scales included
  Vector2 size{0, 0};        // local units (reference pixels before any scale)
  Vector2 pivot{0.5f, 0.5f};

  Vector2 LocalToCanvas(Vector2 local) const { return {pivotPoint.x + scale.x * local.x, pivotPoint.y + scale.y * local.y}; }
  Vector2 CanvasToLocal(Vector2 canvas) const;
  Rect localRect() const { return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y}; }
  Rect canvasRect() const;
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};  // pivot relative to the anchor reference point, local units of the parent
  Vector2 sizeDelta{100, 100};     // size minus the anchors' span
  float feedbackScale = 1.0f;      // scales the rectangle about its centre; a pressed button uses it

  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Anchors over the whole parent, no offsets: the rectangle is the parent's.
  void Stretch();
  // Size along an axis whatever the anchors, keeping the pivot where it is.
  void SetSize(Vector2 size);

  RectLayout Layout() const;
  Rect rect() const { return Layout().localRect(); }  // local units, relative to the pivot
  Rect CanvasRect() const { return Layout().canvasRect(); }
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vector2 screen_point) const { return ScreenRect().Contains(screen_point); }
  // The pivot in canvas pixels; the setter moves anchoredPosition so the pivot lands there.
  Vector2 CanvasPosition() const { return Layout().pivotPoint; }
  void SetCanvasPosition(Vector2 canvas_point);

  // The root canvas above (or on) this object, or null.
  Canvas* canvas() const;

  // Places a child rectangle inside its parent's layout.
  static RectLayout LayoutChild(const RectLayout& parent, const RectTransform& child);
  // The layout that children of `transform` are placed in (a canvas, a rectangle, or an
  // object without a rectangle, which passes its parent's through).
  static RectLayout LayoutOf(const Transform* transform);
};

}  // namespace gridlot
