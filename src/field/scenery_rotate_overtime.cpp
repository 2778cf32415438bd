/*
 * Advances the angle by frame time: at 360 degrees per second, a 0.02 s frame adds 7.2 degrees.
 */
#include "field/scenery_rotate_overtime.h"

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace gridlot {

void RotateOvertime::Update() {
  Transform* self = transform();
  Vector3 euler = self->eulerAngles();
  euler.z += rotateSpeed * Time::deltaTime();
  self->SetEulerAngles(euler);
}

}  // namespace gridlot
