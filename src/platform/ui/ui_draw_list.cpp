/*
 * Flattens the widget trees into one list in draw order, with layout, clip and group state already
 * worked out for each graphic. Build picks and sorts the root canvases, then Walk goes down each
 * tree, handing the state to the children by value so that one branch cannot affect its siblings.
 * Raycast reads the finished list backwards, so it answers for the last Build.
 */
#include "platform/ui/ui_draw_list.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace gridlot {

bool UiDrawItem::takesTouches() const { return graphic && graphic->raycastTarget && group.blocksRaycasts; }

void UiDrawList::Build(const Engine& engine) {
  items_.clear();
  canvases_.clear();
  for (Canvas* canvas : Canvas::Enabled()) {
    // A nested canvas is reached while walking its root's tree; listing it here too would add its
    // graphics twice.
    if (&canvas->gameObject()->engine() == &engine && canvas->isRootCanvas()) canvases_.push_back(canvas);
  }
  // A handful of canvases: an insertion sort keeps equals in order like stable_sort, without
  // the buffer stable_sort allocates.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
      std::swap(canvases_[j], canvases_[j - 1]);
  for (Canvas* canvas : canvases_) {
    Walk(canvas->gameObject(), {canvas, canvas->scaleFactor()}, canvas->RootLayout(), {}, {});
  }
}

// Only active objects are walked, so a component here is live when enabled and not destroyed.
void UiDrawList::Walk(GameObject* object, const Root& root, const RectLayout& parent, CanvasGroup::State group,
                      Clip clip) {
  // This buffer is shared by all levels of the recursion and refilled for each child, so nothing
  // may read it once the children are being walked.
  components_.clear();
  object->GetComponents(components_);  // leaves out components being destroyed
  RectLayout layout = parent;
  // The canvas object keeps the root layout it was given; the others are laid out inside their
  // parent. An object with no RectTransform passes its parent's layout on.
  if (object != root.canvas->gameObject()) {
    for (Component* component : components_) {
      if (auto* rect = dynamic_cast<RectTransform*>(component)) {
        layout = RectTransform::LayoutChild(parent, *rect);
        break;
      }
    }
  }
  size_t first_graphic = graphics_.size();
  for (Component* component : components_) {
    if (!component->enabled()) continue;
    if (auto* graphic = dynamic_cast<Graphic*>(component)) {
      graphics_.push_back(graphic);
    } else if (auto* canvas_group = dynamic_cast<CanvasGroup*>(component)) {
      group = canvas_group->Apply(group);
    } else if (dynamic_cast<RectMask*>(component)) {
      Rect own = layout.canvasRect();
      // Nested masks leave only their overlap: one spanning x 0 to 100 and one inside it spanning
      // 50 to 150 clip to 50 to 100.
      clip.canvasRect = clip.active ? clip.canvasRect.Intersection(own) : own;
      clip.active = true;
    }
  }
  // Items are made after all components have been seen, because a CanvasGroup or RectMask listed
  // after a graphic on the same object still applies to it.
  for (size_t i = first_graphic; i < graphics_.size(); ++i) {
    UiDrawItem item;
    item.graphic = graphics_[i];
    item.canvas = root.canvas;
    item.canvasRect = layout.canvasRect();
    item.screenRect = item.canvasRect.Scaled(root.scaleFactor);
    item.group = group;
    item.clipped = clip.active;
    item.canvasClip = clip.canvasRect;
    item.screenClip = clip.canvasRect.Scaled(root.scaleFactor);
    item.color = item.graphic->DrawColor(group.alpha);
    items_.push_back(item);
  }
  graphics_.resize(first_graphic);
  for (Transform* child : object->transform().children()) {
    GameObject* child_object = child->gameObject();
    // An inactive child is skipped with its whole subtree.
    if (child_object->activeSelf() && !child_object->isDestroyed()) Walk(child_object, root, layout, group, clip);
  }
}

// Goes from the last drawn item back, so the topmost match wins. The pointer refers into items_
// and is good only until the next Build.
const UiDrawItem* UiDrawList::Raycast(Vector2 screen_point) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->takesTouches() && it->ContainsScreenPoint(screen_point)) return &*it;
  }
  return nullptr;
}

}  // namespace gridlot
