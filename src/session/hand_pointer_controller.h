#pragma once
// The 3D hand of the first-time feature panels: points down at a field object from above it and
// turns to face the main camera every frame.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace gridlot {

class HandPointerController final : public Component {
 public:
  // Switches the hand on `height` units above `target`.
  void PointAt(Vector3 target, float height);
  void Hide();
  bool IsShown() const;

  void LateUpdate() override;
};

}  // namespace gridlot
