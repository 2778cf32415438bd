#pragma once
// The widget trees of all canvases flattened in draw order: canvases by ascending
// sortingOrder (equal orders in creation order), each tree parents before children, siblings
// in order. Inactive objects and disabled graphics are left out; a RectMask's clip is carried. The renderer draws the items
// front to back from the end; the event system casts presses against them from the end.
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect.h"

namespace gridlot {

class Canvas;
class Component;
class Engine;
class GameObject;
class Graphic;
struct RectLayout;

struct UiDrawItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas
  Rect canvasRect;           // canvas pixels, y up
  Rect screenRect;           // screen pixels, y up
  Color color;               // the graphic's colour and tint, alpha times the groups' alpha
  CanvasGroup::State group;  // the combined canvas groups above
  bool clipped = false;      // a RectMask above: drawn and touched only inside clipRect
  Rect canvasClip;           // canvas pixels
  Rect screenClip;           // screen pixels
  // The graphic takes a press: raycastTarget set and every group above blocks raycasts.
  bool takesTouches() const;
  bool ContainsScreenPoint(Vector2 point) const {
    return screenRect.Contains(point) && (!clipped || screenClip.Contains(point));
  }
};

class UiDrawList {
 public:
  void Build(const Engine& engine);
  const std::vector<UiDrawItem>& items() const { return items_; }
  // The topmost item that takes a press at this screen point, or null.
  const UiDrawItem* Raycast(Vector2 screen_point) const;

 private:
  struct Clip {
    bool active = false;
    Rect canvasRect;
  };
  struct Root {
    Canvas* canvas;
    float scaleFactor;
  };
  void Walk(GameObject* object, const Root& root, const RectLayout& parent, CanvasGroup::State group, Clip clip);
  std::vector<UiDrawItem> items_;
  std::vector<Canvas*> canvases_;
  std::vector<Component*> components_;  // scratch, per object
  std::vector<Graphic*> graphics_;      // scratch stack, per object
};

}  // namespace gridlot
