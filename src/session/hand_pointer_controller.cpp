/*
 * Places the hand before switching its object on, so it does not appear at the previous target
 * first.
 */
#include "session/hand_pointer_controller.h"

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"

namespace gridlot {

void HandPointerController::PointAt(Vector3 target, float height) {
  transform()->SetPosition(target + Vector3::up() * height);
  gameObject()->SetActive(true);
}

void HandPointerController::Hide() { gameObject()->SetActive(false); }

bool HandPointerController::IsShown() const { return gameObject()->activeSelf(); }

void HandPointerController::LateUpdate() {
  // Without a main camera the hand keeps its last rotation.
  if (Camera* camera = Camera::main()) transform()->LookAt(camera->transform()->position());
}

}  // namespace gridlot
