#include "field/scenery_rotate_overtime2.h"

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace gridlot {

void RotateOvertime2::Update() {
  Transform* self = transform();
  // Someone else turned the object: carry on from where it now stands.
  if (!hasAngles_ || !(self->localRotation() == lastSet_)) {
    angles_ = self->localEulerAngles();
    hasAngles_ = true;
  }
  angles_ = angles_ + rotateSpeed * Time::deltaTime();
  angles_ = {Mathf::Repeat360(angles_.x), Mathf::Repeat360(angles_.y), Mathf::Repeat360(angles_.z)};
  self->SetLocalEulerAngles(angles_);
  lastSet_ = self->localRotation();
}

}  // namespace gridlot
