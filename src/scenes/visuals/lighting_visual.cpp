#include "scenes/visuals/lighting_visual.h"

#include "field/moving_spot_light_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh.h"
#include "platform/engine/mesh_renderer.h"

namespace gridlot {

namespace {

// Wide enough to cover the view of the largest lot wherever the sweep moves the controller.
constexpr float kOverlaySide = 200.0f;
// Drawn after every other transparent thing of the field (shadows, glass, markers).
constexpr int kOverlayRenderQueue = 1000;
// Near black-blue, not quite opaque, so the darkest part of the lot still reads as a lot.
const Color kDarkness{0.02f, 0.03f, 0.08f, 0.94f};
const Color kLampColor{1.0f, 0.95f, 0.85f, 1};
constexpr float kLampIntensity = 0.6f;
constexpr float kLampRise = 3.4f;  // above the moving light, so the cone opens onto the lot

}  // namespace

MovingSpotLightController* AttachLighting(Transform* parent) {
  GameObject* root = GameObject::Create("SpotLight", parent);
  root->transform().SetPosition({0, kDarkOverlayHeight, 0});
  auto* controller = root->AddComponent<MovingSpotLightController>();

  GameObject* overlay = GameObject::Create("DarkOverlay", &root->transform());
  auto material = MakeMaterial(ShaderKind::DarkOverlay, kDarkness);
  material->SetRenderQueue(kOverlayRenderQueue);
  material->SetFloat("_ColorAlpha", 0.0f);
  material->SetFloat("_FogRadius", 0.0f);
  material->SetFloat("_FogMaxRadius", MovingSpotLightController::kDarkFadeMargin);
  material->SetVector("_Player1_Pos", Vector4{});
  controller->meshRenderer = overlay->AddComponent<MeshRenderer>(Share(Mesh::Plane(kOverlaySide, kOverlaySide)), material);

  GameObject* light = GameObject::Create("MovingLight", &root->transform());
  controller->movingLight = &light->transform();
  GameObject* lamp = GameObject::Create("SpotLamp", &light->transform());
  lamp->transform().SetLocalPosition({0, kLampRise, 0});
  lamp->transform().SetRotation(Quaternion::LookRotation(Vector3::down(), Vector3::forward()));
  lamp->AddComponent<Light>(LightType::Spot, kLampColor, kLampIntensity);

  root->SetActive(false);
  return controller;
}

}  // namespace gridlot
