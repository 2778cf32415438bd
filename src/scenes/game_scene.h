#pragma once
// Builds the game scene: the camera rig, the event system and the play field's touch handler,
// the level lifecycle object with the spawner and the pools (wired to the car and obstacle
// template builders of the selected skins), the environment factory, the magnet and the game
// controller with its content references. The caller owns the engine and its physics world.
#include <memory>

#include "scenes/session_screens.h"

namespace gridlot {

class CameraController;
struct Content;
class EventSystem;
class GameConfigurations;
class GameController;
class Level;
class LevelController;
class LevelPoolHandler;
class UITouchHandler;

struct GameSceneSetup {
  std::shared_ptr<const Content> content;
  // Played instead of the level the database would choose (tools and tests playing one file).
  const Level* playOnlyLevel = nullptr;
  // Replaces the content's tuning record (tests that need particular tilt steps).
  const GameConfigurations* gameConfigurations = nullptr;
  // Also builds the session's screens (HUD, end-of-level popups, power-ups, tutorials).
  bool withScreens = false;
};

struct GameScene {
  GameController* gameController = nullptr;
  LevelController* levelController = nullptr;
  LevelPoolHandler* pools = nullptr;
  UITouchHandler* touchHandler = nullptr;
  CameraController* camera = nullptr;
  EventSystem* eventSystem = nullptr;
  SessionScreens screens;  // empty without withScreens
};

GameScene BuildGameScene(const GameSceneSetup& setup);

}  // namespace gridlot
