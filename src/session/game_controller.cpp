#include "session/game_controller.h"

#include "content/game_configurations.h"
#include "content/level.h"
#include "content/level_database.h"
#include "field/camera_controller.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "field/obstacle_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/services/log.h"
#include "platform/ui/canvas_group.h"
#include "session/level_controller.h"
#include "session/level_environment.h"
#include "session/meta_game_stubs.h"

namespace gridlot {

GameController* GameController::instance = nullptr;
GameMode GameController::gameMode = GameMode::NormalLevel;
int GameController::currentChallengeId = 0;
bool GameController::StartStage = false;
bool GameController::WinStage = false;
int GameController::CurrentLevelId = 0;
int GameController::ActualLevelId = 0;

namespace {
constexpr float kRobotReturnSeconds = 1.0f;
constexpr float kStartPanelFadeSeconds = 0.2f;
}  // namespace

const gridlot::GameConfigurations* GameController::GameConfigurations() {
  return instance ? instance->gameConfigurations : nullptr;
}

const gridlot::LevelDatabase* GameController::LevelDatabase() { return instance ? instance->levelDatabase : nullptr; }

void GameController::Awake() { instance = this; }

void GameController::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  gameMode = GameMode::NormalLevel;
  currentChallengeId = 0;
  StartStage = false;
  WinStage = false;
  CurrentLevelId = 0;
  ActualLevelId = 0;
}

void GameController::Start() {
  instance = this;
  LevelController::Init();
  StartLevel(true);
  StartStage = true;
  WinStage = false;
}

const Level* GameController::GetCurrentLevel() {
  if (instance && instance->playOnlyLevel) return instance->playOnlyLevel;
  const gridlot::LevelDatabase* database = LevelDatabase();
  if (!database) return nullptr;
  const std::vector<const Level*>& list = database->LevelsOfMode(gameMode);
  const int index = gameMode == GameMode::NormalLevel ? ActualLevelId : currentChallengeId;
  if (index < 0 || index >= int(list.size())) return nullptr;
  return list[size_t(index)];
}

void GameController::StartLevel(bool withLogo) {
  level = GetCurrentLevel();
  if (!level) {
    Log::Error("the game controller has no level to start (mode {}, level {})", int(gameMode), ActualLevelId);
    return;
  }
  if (withLogo) {
    LevelController::InitLevelWithLogo(*level);
  } else {
    LevelController::InitLevel(*level);
  }
  if (CameraController::instance) CameraController::instance->Init(*level);
  StartLevel2();
}

void GameController::StartLevel2() {
  thisLevelHaveAmbulance = level && level->HaveAmbulance();
  startGameTime = Time::time();
  moveUsed = star = carFreed = longCarFreed = hintUsed = destroyCarUsed = 0;
  didShowOutOfMovePanel = didShowOutOfMoveAmbulancePanel = isGameEnded = false;
  ambulanceMoveLeft = level ? level->maximumAmbulanceMove : 0;
  WinStage = false;
  currentCombo = 0;
  timeLeft = level ? level->time : 0;
  for (MovableController* car : LevelObjectsSpawner::movables) car->DisableOutline();
  RefreshUI(false);
}

void GameController::StartGame() {
  GameController* controller = instance;
  if (!controller || !controller->level) return;
  StartStage = false;
  LevelController::LoadObstaclesAndCars();
  if (CameraController::instance) CameraController::instance->ChangeAngleToGamePosition(*controller->level, false);
  controller->SetDarkLevel(controller->level->darkMode);
  controller->countingTime = controller->level->time > 0;
  controller->RefreshUI(false);
}

void GameController::LoadLevel(bool withTransition) {
  star = carFreed = longCarFreed = currentCombo = 0;
  isGameEnded = false;
  RefreshUI(false);
  if (StartStage) {
    StartStage = false;
    if (LevelController::Environment && LevelController::Environment->startPanel) {
      CanvasGroup* panel = LevelController::Environment->startPanel;
      Tween::Fade(panel, [panel] { return panel->alpha; }, [panel](float alpha) { panel->alpha = alpha; }, 0.0f,
                  kStartPanelFadeSeconds);
    }
  }
  if (withTransition) {
    StartRoutine(TransitionStart());
  } else {
    StartLevel(StartStage);
  }
}

Routine GameController::TransitionStart() {
  level = GetCurrentLevel();
  if (!level) co_return;
  StartLevel2();
  SetDarkLevel(level->darkMode);
  co_await LevelController::InitLevelWithTransition(*level);
  RefreshUI(false);
  countingTime = level->time > 0;
}

void GameController::ReplayLevel() {
  level = GetCurrentLevel();
  startGameTime = Time::time();
  moveUsed = star = carFreed = longCarFreed = hintUsed = destroyCarUsed = 0;
  isGameEnded = false;
  didShowOutOfMovePanel = didShowOutOfMoveAmbulancePanel = false;
  ambulanceMoveLeft = level ? level->maximumAmbulanceMove : 0;
  if (!LevelController::isReplaying) LevelController::ReplayLevel();
  RefreshUI(false);
  StartRoutine(ReplayRobots());
}

Routine GameController::ReplayRobots() {
  for (ObstacleController* robot : LevelObjectsSpawner::GetAllRobots()) {
    robot->RobotSetMoving(false);
    Tween::Move(robot->transform(), robot->originalPosition, kRobotReturnSeconds);
  }
  // Named: g++ 12 destroys a braced temporary awaitable twice across the suspension.
  const WaitWhile replaying{[] { return LevelController::isReplaying; }};
  co_await replaying;
  if (level && level->time > 0) {
    timeLeft = level->time;
    countingTime = true;
  }
  RefreshUI(false);
  for (ObstacleController* robot : LevelObjectsSpawner::GetAllRobots()) robot->RobotSetMoving(true);
  if (level) SetDarkLevel(level->darkMode);
}

void GameController::SetDarkLevel(bool dark) {
  // The dark overlay and its spot light come with the lighting issue.
}

bool GameController::ShouldMovableStartMoving() {
  moveUsed += 1;
  ambulanceMoveLeft -= 1;
  RefreshUI(true);
  return true;
}

void GameController::OnMovaleTouchRoad(MovableController* car) {}

void GameController::OnMovableFinishes(MovableController* car) {
  carFreed += 1;
  stand_in::MissionData::AddValueToMission(MissionType::FreeCar, 1);
  if (car && car->isLongCar) {
    stand_in::MissionData::AddValueToMission(MissionType::FreeLongCar, 1);
    longCarFreed += 1;
  }
  stand_in::GameUIController::RefreshMissionRedDot();
  RefreshUI(false);
}

Routine GameController::HitRobotLose(MovableController* car, ObstacleController* robot) {
  // The loss panel and its continue come with the session issue; the knock-away plays now.
  if (!car || !robot) co_return;
  robot->RobotSetMoving(false);
  if (robot->robotAnimator) robot->robotAnimator->Play(robot->robotAttackAnimation.name);
  co_await WaitForSeconds{0.13f};
  car->HitByRobot(robot);
  countingTime = false;
}

void GameController::RefreshUI(bool animateMoveLeft) {}

bool GameController::CheckHavingAmbulance() const {
  for (MovableController* car : LevelObjectsSpawner::movables) {
    if (car->isAmbulance && !car->IsFinishing) return true;
  }
  return false;
}

int GameController::GetMaximumAmbulanceMove() const { return level ? level->maximumAmbulanceMove : 0; }

}  // namespace gridlot
