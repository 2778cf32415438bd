/*
 * Assembles the playable scene and returns pointers to its main components. The skin store comes
 * first, because the environment skin read from it goes into both the obstacle factory and the
 * controller's content. Components receive raw pointers into the content, so the caller must keep
 * a share of it for as long as the scene plays.
 */
#include "scenes/game_scene.h"

#include "app/app_services.h"
#include "content/content.h"
#include "field/camera_controller.h"
#include "field/level_objects_spawner.h"
#include "field/level_pool_handler.h"
#include "platform/engine/game_object.h"
#include "platform/ui/event_system.h"
#include "progress/skin_store.h"
#include "progress/store_module.h"
#include "scenes/camera_rig_builder.h"
#include "scenes/car_template_builder.h"
#include "scenes/environment_builder.h"
#include "scenes/obstacle_template_builder.h"
#include "scenes/visuals/car_paint.h"
#include "session/game_controller.h"
#include "session/level_controller.h"
#include "session/ui_touch_handler.h"

namespace gridlot {

namespace {

// The skin store on this content, loaded once per run from the data folder (in memory when the
// run has none); a second scene keeps the record already loaded.
void UseSkinStore(const Content& content) {
  if (StoreModule::IsUsing(&content.productDatabase)) return;
  StoreModule::Use({&content.productDatabase, &content.gameInformation, AppServices::Current().dataFolder});
}

}  // namespace

GameScene BuildGameScene(const GameSceneSetup& setup) {
  GameScene scene;
  const Content& content = *setup.content;
  UseSkinStore(content);
  const ProductDatabase* products = &content.productDatabase;
  // Read once: the obstacle factory and the game controller below both get this same skin.
  const EnvironmentSkinProduct* environment_skin = SkinStore::Instance().SelectedEnvironmentSkin(*products);

  scene.camera = BuildCameraRig();

  GameObject* events = GameObject::Create("EventSystem");
  scene.eventSystem = events->AddComponent<EventSystem>();
  GameObject* touch = GameObject::Create("PlayArea");
  scene.touchHandler = touch->AddComponent<UITouchHandler>();

  // A static hook that outlasts this call, so the lambda captures nothing local and takes the skin
  // as its argument.
  LevelController::environmentFactory = [](const EnvironmentSkinProduct* skin) -> LevelEnvironment* {
    return BuildEnvironment(skin);
  };
  GameObject* lifecycle = GameObject::Create("LevelController");
  scene.levelController = lifecycle->AddComponent<LevelController>();
  lifecycle->AddComponent<LevelObjectsSpawner>();
  scene.pools = lifecycle->AddComponent<LevelPoolHandler>();
  scene.pools->levelDatabase = &content.levelDatabase;
  // The lambda asks the store at each call, so it returns the car skin selected at that moment,
  // unlike the environment skin fixed above. It captures the products pointer by value, since the
  // local variable is gone by then.
  scene.pools->movableFactory = MakeCarFactory([products] { return SkinStore::Instance().SelectedCarSkin(*products); });
  // Also static, so it is shared by all spawners and not tied to this scene's object.
  LevelObjectsSpawner::onCarsPlaced = CarPaint::PaintApart;
  scene.pools->obstacleFactory = MakeObstacleFactory(content.levelDatabase, environment_skin);

  GameObject* magnet = GameObject::Create("Magnet");
  magnet->transform().SetPosition({0, 100, 0});

  GameObject* controller = GameObject::Create("GameController");
  scene.gameController = controller->AddComponent<GameController>();
  GamePlayContent played;
  played.levelDatabase = &content.levelDatabase;
  played.gameConfigurations = setup.gameConfigurations ? setup.gameConfigurations : &content.gameConfigurations;
  played.environmentSkinProduct = environment_skin;
  played.magnet = magnet;
  played.playOnlyLevel = setup.playOnlyLevel;
  played.gameInformation = &content.gameInformation;
  scene.gameController->SetContent(played);
  // Built last, because the screens take the game controller, which by now has its content.
  if (setup.withScreens) scene.screens = BuildSessionScreens(*scene.gameController, content);
  return scene;
}

}  // namespace gridlot
