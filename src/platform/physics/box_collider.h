#pragma once
// A box-shaped collider: `size` in the object's local units around `center`; the transform's
// scale scales it (a rotated parent with non-uniform scale gives the nearest box, not a shear).
#include "platform/physics/collider.h"

namespace gridlot {

class BoxCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size);

  OrientedBox worldBox() const override;

 private:
  Vector3 center_{0, 0, 0};
  Vector3 size_{1, 1, 1};
};

}  // namespace gridlot
