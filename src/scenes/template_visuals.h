#pragma once
// Where the templates take their looks from the renderer's visual builders (the car, obstacle
// and lot builders of visuals/), and the plain boxes drawn for a skin that has no model.
// Kept apart from the template builders so that no file needs both the renderer's and the
// physics' headers.
#include "platform/engine/math.h"

namespace gridlot {

struct CarModel;
class EnvironmentSkinProduct;
class GameObject;
class MeshRenderer;
struct ObstacleModel;
class ParticleSystem;
class Transform;

struct CarLook {
  MeshRenderer* body = nullptr;      // the body renderer: its bounds end the exit route
  ParticleSystem* exhaust = nullptr;  // null when the look brings none
};
// Dresses the collidable part of a car of `size` (width, length); `paletteIndex` picks the colour.
CarLook DressCar(Transform* collidablePart, const CarModel* model, int paletteIndex, Vector2Int size);

struct ObstacleLook {
  GameObject* collidablePart = nullptr;  // tilts when hit
  GameObject* movablePart = nullptr;     // what movement steps move; null when the look has none
  GameObject* animatedPart = nullptr;    // swings with the hit animation
};
// Builds an obstacle's visual parts under its root; `model` may be null (a plain box).
ObstacleLook DressObstacle(Transform* root, const ObstacleModel* model, Vector2Int size);

// The lot, road and ground for a lot of that size, in the skin's colours; returns their root.
GameObject* DressLot(Transform* parent, Vector2Int size, const EnvironmentSkinProduct* skin);

}  // namespace gridlot
