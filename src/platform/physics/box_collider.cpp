/*
 * Keeps a box in local units, reports edits through ShapeChanged and derives the world box on
 * request; size 2 under scale -3 gives half extent 3, the mirroring sign dropped.
 */
#include "platform/physics/box_collider.h"

#include "platform/engine/game_object.h"

namespace gridlot {

void BoxCollider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
  size_ = size;
  ShapeChanged();
}

OrientedBox BoxCollider::worldBox() const {
  const Transform& node = *transform();
  Vector3 scale = node.lossyScale();
  Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
  return {node.TransformPoint(center_), node.rotation(),
          {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)}};
}

}  // namespace gridlot
