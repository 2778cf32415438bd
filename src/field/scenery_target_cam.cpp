/*
 * Fetches the target anew each frame, so a destroyed one is skipped.
 */
#include "field/scenery_target_cam.h"

#include "platform/engine/game_object.h"

namespace gridlot {

void TargetCam::LateUpdate() {
  if (GameObject* aim = target.get()) transform()->LookAt(aim->transform().position());
}

}  // namespace gridlot
