#pragma once
// Scenery: turns its object's local Euler angles by `rotateSpeed` degrees per second of game
// time, each axis on its own.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace gridlot {

class RotateOvertime2 final : public Component {
 public:
  Vector3 rotateSpeed;  // degrees per second about local x, y, z

  void Update() override;

 private:
  // The angles are kept here: Euler angles read back from a rotation may be another triple
  // for the same rotation, and adding per axis to that one would turn the object elsewhere.
  Vector3 angles_;
  Quaternion lastSet_;
  bool hasAngles_ = false;
};

}  // namespace gridlot
