/*
 * Stacks the active children downwards from the top edge and then, if asked, fits this rectangle's
 * height to them. It runs every LateUpdate, so it overwrites the children's anchors and positions
 * each time.
 */
#include "platform/ui/vertical_layout_group.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace gridlot {

void VerticalLayoutGroup::Rebuild() {
  RectTransform* own = gameObject()->GetComponent<RectTransform>();
  if (!own) return;
  RectLayout own_layout = own->Layout();
  float height = padding.top;
  int placed = 0;
  for (Transform* child : transform()->children()) {
    GameObject* object = child->gameObject();
    RectTransform* rect = object->GetComponent<RectTransform>();
    if (!rect || !object->activeSelf() || object->isDestroyed()) continue;
    if (placed > 0) height += spacing;
    // Measured before the anchors change, since a stretched child's size depends on them;
    // afterwards sizeDelta alone holds the size.
    Vector2 current = RectTransform::LayoutChild(own_layout, *rect).size;
    float width = childControlWidth ? own_layout.size.x - padding.left - padding.right : current.x;
    rect->SetAnchors({0, 1}, {0, 1});
    rect->sizeDelta = {width, current.y};
    // Positions go to the pivot, with y up. At height 10, a child 40 high with pivot y 0.5 lands
    // at -10 - 20 = -30, so its top edge is at -10.
    rect->anchoredPosition = {padding.left + width * rect->pivot.x, -height - current.y * (1 - rect->pivot.y)};
    height += current.y;
    ++placed;
  }
  height += padding.bottom;
  if (fitHeightToChildren) {
    // Grows downwards from its top edge, whatever its pivot.
    Rect before = own->CanvasRect();
    own->SetSize({own_layout.size.x, height});
    Rect after = own->CanvasRect();
    // With pivot y 0.5, growing from 100 to 140 lifts the top by 20; the shift is then -20 and
    // brings it back.
    float top_shift = (before.y + before.height) - (after.y + after.height);
    Vector2 at = own->CanvasPosition();
    own->SetCanvasPosition({at.x, at.y + top_shift});
  }
}

}  // namespace gridlot
