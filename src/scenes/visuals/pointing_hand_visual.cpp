#include "scenes/visuals/pointing_hand_visual.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "scenes/visuals/visual_parts.h"

namespace gridlot {

namespace {

const Color kSkin = Color::FromHex(0xFFFFFF);
const Color kOutline = Color::FromHex(0x233047);
const Color kNail = Color::FromHex(0xF6D9C8);

// A flat rounded rectangle in the hand's plane: two boxes and four discs.
Mesh RoundRect(float width, float height, float radius, float depth, Color color) {
  Mesh shape;
  radius = std::min({radius, width / 2, height / 2});
  shape.Append(Mesh::Box({width - 2 * radius, height, depth}, color), Vector3{0, 0, 0});
  shape.Append(Mesh::Box({width, height - 2 * radius, depth}, color), Vector3{0, 0, 0});
  const Mesh disc = Mesh::Cylinder(radius, depth, 14, color, Shading::Flat);
  const Quaternion facing = Quaternion::Euler(90, 0, 0);  // the disc's axis along z
  for (float sx : {-1.0f, 1.0f}) {
    for (float sy : {-1.0f, 1.0f}) {
      shape.Append(disc, Vector3{sx * (width / 2 - radius), sy * (height / 2 - radius), 0}, facing);
    }
  }
  return shape;
}

// In the hand's own plane: x right, y up the screen, +z away from the camera (as the camera's
// own axes); the fingertip at the origin, the finger pointing down at it. Sizes are world units
// at the lot: the hand is about a cell tall.
Mesh HandMesh() {
  struct Part {
    float width, height, radius, x, y;
  };
  const Part parts[] = {
      {0.26f, 0.62f, 0.13f, 0.0f, 0.31f},    // the pointing finger
      {0.6f, 0.5f, 0.17f, 0.17f, 0.78f},     // the palm
      {0.17f, 0.34f, 0.085f, -0.2f, 0.66f},  // the thumb
      {0.42f, 0.22f, 0.11f, 0.27f, 0.56f},   // the folded fingers
  };
  Mesh hand;
  constexpr float kRim = 0.05f;
  for (const Part& p : parts) {
    hand.Append(RoundRect(p.width + 2 * kRim, p.height + 2 * kRim, p.radius + kRim, 0.02f, kOutline),
                Vector3{p.x, p.y, 0.05f});
  }
  for (const Part& p : parts) hand.Append(RoundRect(p.width, p.height, p.radius, 0.03f, kSkin), Vector3{p.x, p.y, 0});
  hand.Append(RoundRect(0.13f, 0.15f, 0.06f, 0.01f, kNail), Vector3{0, 0.11f, -0.025f});
  return hand;
}

}  // namespace

PointingHandVisual* PointingHandVisual::Create(const std::string& name, GameObject* followed) {
  GameObject* root = GameObject::Create(name);
  PointingHandVisual* visual = root->AddComponent<PointingHandVisual>();
  visual->followed = followed;
  static const SharedMesh mesh = Share(HandMesh());
  static const SharedMaterial material = MakeMaterial(ShaderKind::Unlit, Color::White());
  visual_parts::AddMeshChild(&root->transform(), "Hand", mesh, material);
  visual->hand_ = root->transform().GetChild(0)->gameObject();
  visual->hand_->SetActive(false);
  return visual;
}

bool PointingHandVisual::IsShown() const { return hand_ && hand_->activeSelf(); }

Vector3 PointingHandVisual::TouchedPoint() const {
  if (!followed) return {};
  const Vector3 at = followed->transform().position();
  return {at.x, kTipHeight, at.z};
}

void PointingHandVisual::LateUpdate() {
  if (!hand_) return;
  Camera* camera = Camera::main();
  const bool shown = camera && followed && followed->activeInHierarchy() &&
                     followed->transform().position().y < hiddenAbove;
  if (hand_->activeSelf() != shown) hand_->SetActive(shown);
  if (shown) Place(*camera, TouchedPoint());
}

void PointingHandVisual::Place(const Camera& camera, Vector3 touched) {
  const Vector3 eye = camera.transform()->position();
  Transform* hand = &hand_->transform();
  hand->SetPosition(Vector3::Lerp(touched, eye, kCameraShare));
  hand->SetRotation(Quaternion::LookRotation(touched - eye, camera.transform()->up()));
  const float scale = 1.0f - kCameraShare;
  hand->SetLocalScale({scale, scale, scale});
}

}  // namespace gridlot
