#pragma once
// A demo field built in code: a 6 x 8 lot with cars of every kind and every obstacle, the
// road, scenery, lights and the camera. `gridlot play` shows it until the game scene exists;
// the renderer's tests photograph it.
#include <string>
#include <vector>

#include "content/content.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "scenes/camera_framing.h"
#include "scenes/visuals/car_visual.h"
#include "scenes/visuals/lot_visual.h"
#include "scenes/visuals/obstacle_visual.h"

namespace gridlot {

struct PreviewSceneOptions {
  // Colours and models from the default skins of this content; built-in looks when null.
  const Content* content = nullptr;
  bool scenery = true;   // ground, trees and lamps (off: the lot and road on nothing, for captures)
  bool darkMode = false; // the dark overlay with a lit circle and a spot light
  CameraShot shot = CameraShot::Game;
};

struct PreviewCar {
  std::string kind;  // "Car1x2", "Bus2x3", ...
  GameObject* object = nullptr;
  CarVisual visual;
  Color bodyColor;
  Vector2Int cell;
  int angle = 0;
};

struct PreviewObstacle {
  std::string kind;
  GameObject* object = nullptr;
  ObstacleVisual visual;
  Vector2Int cell;
  int angle = 0;
};

struct PreviewScene {
  Vector2Int lotSize{6, 8};
  Camera* camera = nullptr;
  LotVisual lot;
  std::vector<PreviewCar> cars;
  std::vector<PreviewObstacle> obstacles;
  MeshRenderer* darkOverlay = nullptr;  // only in dark mode

  const PreviewCar* FindCar(const std::string& kind) const;
};

// Builds into the current engine's scene; the camera frames the lot for the Screen's aspect.
PreviewScene BuildPreviewScene(const PreviewSceneOptions& options = {});

}  // namespace gridlot
