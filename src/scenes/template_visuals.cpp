/*
 * Turns a level's cars, obstacles and lot into scene objects. With a model at hand, each Dress
 * function hands over to the matching visual builder and returns just the parts the caller drives;
 * without one, a car or obstacle becomes a plain lit box of the same footprint.
 */
#include "scenes/template_visuals.h"

#include <algorithm>

#include "content/car_model.h"
#include "content/environment_skin_product.h"
#include "content/obstacle_model.h"
#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/mesh_renderer.h"
#include "scenes/visuals/car_visual.h"
#include "scenes/visuals/lot_visual.h"
#include "scenes/visuals/obstacle_visual.h"

namespace gridlot {

namespace {

constexpr float kStandInInset = 0.08f;
constexpr float kStandInCarHeight = 0.45f;

MeshRenderer* StandInBox(GameObject& object, Vector3 size, Color color) {
  auto* renderer = object.AddComponent<MeshRenderer>(Share(Mesh::Box(size, color)), MakeMaterial(ShaderKind::Lit));
  renderer->castShadows = true;
  return renderer;
}

}  // namespace

CarLook DressCar(Transform* collidablePart, const CarModel* model, int paletteIndex, Vector2Int size) {
  if (model) {
    const CarVisual visual = BuildCarVisual(collidablePart, *model, PickBodyColor(*model, paletteIndex), size);
    return {visual.body, visual.exhaust};
  }
  GameObject* box = GameObject::Create("BodyBox", collidablePart);
  // Raised by half its height, so the box stands on the parent's ground plane.
  box->transform().SetLocalPosition({0, kStandInCarHeight / 2, 0});
  const Vector3 box_size{float(size.x) - 2 * kStandInInset, kStandInCarHeight, float(size.y) - 2 * kStandInInset};
  return {StandInBox(*box, box_size, Color::FromHex(0xE84A3C)), nullptr};
}

ObstacleLook DressObstacle(Transform* root, const ObstacleModel* model, Vector2Int size) {
  if (model) {
    const ObstacleVisual visual = BuildObstacleVisual(root, *model, size);
    return {visual.collidablePart, visual.movablePart, visual.root};
  }
  GameObject* collidable = GameObject::Create("CollidablePart", root);
  GameObject* box = GameObject::Create("Visual", &collidable->transform());
  const float height = 0.6f;
  box->transform().SetLocalPosition({0, height / 2, 0});
  StandInBox(*box, {float(size.x) - 2 * kStandInInset, height, float(size.y) - 2 * kStandInInset},
             Color::FromHex(0xF28C28));
  // The box has no separately moving part, so that stays null, and the one collidable object takes
  // the hit animation too.
  return {collidable, nullptr, collidable};
}

GameObject* DressLot(Transform* parent, Vector2Int size, const EnvironmentSkinProduct* skin) {
  LotColors colours;
  // Without a skin the default LotColors apply.
  if (skin) colours = {skin->lotColor, skin->lineColor, skin->roadColor, skin->groundColor};
  return BuildLotVisual(parent, size.x, size.y, colours).root;
}

}  // namespace gridlot
