/*
 * Converts between screen points and world space through whichever camera is main at the moment of
 * the call, looked up afresh and answered with a default value when there is none.
 */
#include "session/camera_picking.h"

#include "platform/engine/camera.h"

namespace gridlot {

PickingRay MainCameraRay(Vector2 screen_point) {
  Camera* camera = Camera::main();
  if (!camera) return {};
  const auto ray = camera->ScreenPointToRay(screen_point);
  return {true, ray.origin, ray.direction};
}

Vector2 MainCameraScreenPoint(Vector3 world_point) {
  Camera* camera = Camera::main();
  if (!camera) return {};
  const Vector3 screen = camera->WorldToScreenPoint(world_point);
  return {screen.x, screen.y};
}

}  // namespace gridlot
