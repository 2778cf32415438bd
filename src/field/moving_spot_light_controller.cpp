#include "field/moving_spot_light_controller.h"

#include <algorithm>
#include <cmath>

#include "field/camera_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/tween.h"
#include "platform/services/log.h"

namespace gridlot {

namespace {

constexpr const char* kFogRadius = "_FogRadius";
constexpr const char* kFogMaxRadius = "_FogMaxRadius";
constexpr const char* kLightPosition = "_Player1_Pos";
constexpr const char* kColorAlpha = "_ColorAlpha";

// A sweep ends short of its edge by the lot's length over these: 1/6 before the far edge,
// 1/12 past the near one.
constexpr float kTowardEdge2Divisor = -6.0f;
constexpr float kTowardEdge1Divisor = 12.0f;

// The spot lamp's cone reaches this far beyond the fully lit circle, world units.
constexpr float kLampConeFringe = 1.0f;

float CameraRestingHeight() {
  return CameraController::instance ? CameraController::instance->finalPosition.y : 0.0f;
}

}  // namespace

Material* MovingSpotLightController::OverlayMaterial() const {
  return meshRenderer ? meshRenderer->sharedMaterial().get() : nullptr;
}

float MovingSpotLightController::ColorAlpha() const {
  const Material* material = OverlayMaterial();
  return material ? material->GetFloat(kColorAlpha, 0.0f) : 0.0f;
}

void MovingSpotLightController::SetColorAlpha(float alpha) {
  if (Material* material = OverlayMaterial()) material->SetFloat(kColorAlpha, Mathf::Clamp01(alpha));
}

float MovingSpotLightController::SweepSeconds() const {
  if (moveTime > 0) return moveTime;
  Log::Warning("the spot light's moveTime is {}; sweeping in {} s instead", moveTime, kDefaultMoveTime);
  return kDefaultMoveTime;
}

void MovingSpotLightController::SetData(float width, float height) {
  StopRoutine(moveRoutine);
  if (movingLight) Tween::Kill(movingLight);
  if (!movingLight || !meshRenderer) {
    Log::Error("the spot light has no {}; the dark level stays unlit", movingLight ? "overlay" : "moving light");
    return;
  }

  isVertical = width <= height;
  edge1 = 0;
  Transform* self = transform();
  const float y = self->position().y;
  if (isVertical) {
    edge2 = height;
    self->SetPosition({width / 2, y, (edge1 + edge2) / 2});
    movingLight->SetPosition({width / 2 * 1.1f, y, edge1});
    litRadiusBase_ = width / 2;
  } else {
    edge2 = width;
    self->SetPosition({(edge1 + edge2) / 2, y, height / 4});
    movingLight->SetPosition({edge1, y, height / 4});
    litRadiusBase_ = height / 2;
  }
  hasData_ = true;
  ApplyRadii();
  // The overlay shows the light where it now stands, not where the last level left it.
  WriteLightPosition();

  if (!isActiveAndEnabled()) {
    Log::Warning("the spot light was given a lot while switched off; it does not sweep");
    return;
  }
  moveRoutine = StartRoutine(Sweep());
}

void MovingSpotLightController::ApplyRadii() {
  cameraRestingHeight_ = CameraRestingHeight();
  const float y = transform()->position().y;
  if (cameraRestingHeight_ > 0) {
    yRatioToCamera = y / cameraRestingHeight_;
  } else {
    Log::Warning("no camera resting height for the spot light; the lit circle is not scaled to the overlay");
    yRatioToCamera = 0;
  }
  // An overlay at or above the camera would give a negative radius: nothing is lit then.
  const float radius = std::max(0.0f, litRadiusBase_ * (1 - yRatioToCamera));
  if (Material* material = OverlayMaterial()) {
    material->SetFloat(kFogRadius, radius);
    material->SetFloat(kFogMaxRadius, radius + kDarkFadeMargin);
  }

  Light* lamp = movingLight ? movingLight->gameObject()->GetComponentInChildren<Light>(true) : nullptr;
  if (!lamp || lamp->type != LightType::Spot) return;
  const float lamp_height = lamp->transform()->position().y;
  if (lamp_height <= 0) return;
  const float reach = litRadiusBase_ + kLampConeFringe;
  lamp->spotAngle = 2 * std::atan(reach / lamp_height) * Mathf::Rad2Deg;
  lamp->range = 1.5f * std::sqrt(lamp_height * lamp_height + reach * reach);
}

void MovingSpotLightController::WriteLightPosition() {
  if (Material* material = OverlayMaterial(); material && movingLight) {
    material->SetVector(kLightPosition, movingLight->position());
  }
}

Routine MovingSpotLightController::Sweep() {
  bool towardEdge2 = true;
  while (true) {
    const float edge = towardEdge2 ? edge2 : edge1;
    const float divisor = towardEdge2 ? kTowardEdge2Divisor : kTowardEdge1Divisor;
    Vector3 aim = movingLight->position();
    (isVertical ? aim.z : aim.x) = edge + (edge2 - edge1) / divisor;
    const TweenHandle move = Tween::Move(movingLight, aim, SweepSeconds()).SetEase(Ease::Linear).OnUpdate([this] {
      WriteLightPosition();
    });
    // Named: g++ 12 destroys a braced temporary awaitable twice across the suspension.
    const WaitWhile moving{[move] { return move.IsActive(); }};
    co_await moving;
    towardEdge2 = !towardEdge2;
  }
}

void MovingSpotLightController::Update() {
  if (hasData_ && CameraRestingHeight() != cameraRestingHeight_) ApplyRadii();
}

void MovingSpotLightController::OnDisable() {
  // Routines end by themselves; the light's tween would keep writing the material.
  if (movingLight) Tween::Kill(movingLight);
  moveRoutine = {};
}

}  // namespace gridlot
