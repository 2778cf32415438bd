#pragma once
// Scenery: keeps its object turned to look at `target` (a sign facing the camera).
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace gridlot {

class GameObject;

class TargetCam final : public Component {
 public:
  Ref<GameObject> target;  // none (or destroyed): the object stays as it is

  // After tweens have stepped, so it faces where the target stands in this frame.
  void LateUpdate() override;
};

}  // namespace gridlot
