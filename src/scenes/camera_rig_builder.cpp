/*
 * Assembles the main camera, its controller and two directional lights, and returns the
 * controller. The controller gets its shots through a callback into FrameLot, so the framing rules
 * stay in one place.
 */
#include "scenes/camera_rig_builder.h"

#include "field/camera_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/light.h"
#include "scenes/camera_framing.h"

namespace gridlot {

namespace {
constexpr float kFieldOfView = 38.0f;
}

CameraController* BuildCameraRig() {
  GameObject* rig = GameObject::Create("Main Camera");
  rig->tag = Camera::kMainCameraTag;
  auto* camera = rig->AddComponent<Camera>();
  camera->fieldOfView = kFieldOfView;
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 500.0f;
  auto* controller = rig->AddComponent<CameraController>();
  // The aspect is read at each call, so a shot follows the current screen shape. The field of view
  // is set on the camera here because the returned shot is given just a position and a rotation.
  // The raw camera pointer relies on the camera living as long as the callback is used.
  controller->framing = [camera](Vector2Int lot_size, bool menu) {
    const CameraPose pose = FrameLot(lot_size, camera->aspect(), menu ? CameraShot::Menu : CameraShot::Game);
    camera->fieldOfView = pose.fieldOfView;
    return CameraController::Shot{pose.position, pose.rotation};
  };

  GameObject* key = GameObject::Create("Key Light");
  key->AddComponent<Light>(LightType::Directional, Color::FromHex(0xFFF1DC), 1.0f);
  key->transform().SetEulerAngles({50, 30, 0});
  GameObject* fill = GameObject::Create("Fill Light");
  fill->AddComponent<Light>(LightType::Directional, Color::FromHex(0xC9DCFF), 0.35f);
  fill->transform().SetEulerAngles({35, -140, 0});
  return controller;
}

}  // namespace gridlot
