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
  for (Canvas* canvas : engine.FindObjectsOfType<Canvas>()) {
    if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) canvases_.push_back(canvas);
  }
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : canvases_) Walk(canvas->gameObject(), canvas, canvas->RootLayout(), {}, {});
}

void UiDrawList::Walk(GameObject* object, Canvas* canvas, const RectLayout& parent, CanvasGroup::State group,
                      Clip clip) {
  RectLayout layout = parent;
  if (object != canvas->gameObject()) {
    if (RectTransform* rect = object->GetComponent<RectTransform>()) layout = RectTransform::LayoutChild(parent, *rect);
  }
  for (const auto& component : object->components()) {
    if (!component->isActiveAndEnabled()) continue;
    if (auto* canvas_group = dynamic_cast<CanvasGroup*>(component.get())) group = canvas_group->Apply(group);
    if (dynamic_cast<RectMask*>(component.get())) {
      Rect own = layout.canvasRect();
      clip.canvasRect = clip.active ? clip.canvasRect.Intersection(own) : own;
      clip.active = true;
    }
  }
  float factor = canvas->scaleFactor();
  for (const auto& component : object->components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (!graphic || !graphic->isActiveAndEnabled()) continue;
    UiDrawItem item;
    item.graphic = graphic;
    item.canvas = canvas;
    item.canvasRect = layout.canvasRect();
    item.screenRect = item.canvasRect.Scaled(factor);
    item.group = group;
    item.clipped = clip.active;
    item.canvasClip = clip.canvasRect;
    item.screenClip = clip.canvasRect.Scaled(factor);
    item.color = graphic->DrawColor(group.alpha);
    items_.push_back(item);
  }
  for (Transform* child : object->transform().children()) {
    GameObject* child_object = child->gameObject();
    if (child_object->activeSelf() && !child_object->isDestroyed()) Walk(child_object, canvas, layout, group, clip);
  }
}

const UiDrawItem* UiDrawList::Raycast(Vector2 screen_point) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->takesTouches() && it->ContainsScreenPoint(screen_point)) return &*it;
  }
  return nullptr;
}

}  // namespace gridlot
