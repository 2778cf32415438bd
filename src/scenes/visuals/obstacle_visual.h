#pragma once
// Obstacle models: an orange cone with a white band, a striped barrier, a row of bollards
// (green ones with a ring on top, red ones with a dark band and flat cap, so they differ in
// shape too), a small friendly robot and an arrow painted on the ground.
//
// Built under `parent` with the origin at the obstacle's centre on the ground, facing +z.
// `collidablePart` is what tilts when a car runs into it; `movablePart` is what a moving
// obstacle's steps move (the bollard posts, which sink 0.6 below the ground when down).
#include <vector>

#include "content/obstacle_model.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/mesh_renderer.h"

namespace gridlot {

struct ObstacleVisual {
  GameObject* root = nullptr;            // "ObstacleVisual", child of the parent
  GameObject* collidablePart = nullptr;  // "CollidablePart"
  GameObject* movablePart = nullptr;     // "MovablePart" (bollards only; else null)
  std::vector<MeshRenderer*> renderers;
};

// `size` is the kind's (width, length) in cells.
ObstacleVisual BuildObstacleVisual(Transform* parent, const ObstacleModel& model, Vector2Int size);

// Keeps a robot looking alive: the body bobs and the arms swing while it is enabled.
class RobotIdleMotion : public Component {
 public:
  Transform* body = nullptr;
  Transform* leftArm = nullptr;
  Transform* rightArm = nullptr;
  float bobHeight = 0.025f;  // world units
  float stepsPerSecond = 3.0f;

  void Update() override;

 private:
  float phase_ = 0;
};

}  // namespace gridlot
