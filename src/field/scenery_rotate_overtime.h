#pragma once
// Scenery: spins its object about the world z Euler angle (a fan, a sign), `rotateSpeed`
// degrees per second of game time.
#include "platform/engine/component.h"

namespace gridlot {

class RotateOvertime final : public Component {
 public:
  float rotateSpeed = 360;  // degrees per second

  void Update() override;
};

}  // namespace gridlot
