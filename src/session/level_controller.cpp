/*
 * Drives a level's stay on screen. After Init has set up the environment and pools, a level is
 * either placed at once, shown behind the home screen until the first touch completes it, or
 * dropped in by a routine; Finish later takes it away and asks the game controller for the next
 * load. The state is static, but routines and timers run on `instance`, so Awake has to come
 * first. FieldBridge carries the field's questions and events to the game controller or back to
 * these statics, with fixed answers such as 0 when there is no game controller.
 */
#include "session/level_controller.h"

#include <memory>

#include "content/level.h"
#include "field/camera_controller.h"
#include "field/level_objects_spawner.h"
#include "field/level_pool_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/invoke.h"
#include "platform/services/log.h"
#include "session/game_controller.h"
#include "session/level_environment.h"
#include "progress/mission_progress.h"
#include "session/tutorial_controller.h"
#include "session/ui_touch_handler.h"
#include "ui/game_ui_controller.h"

namespace gridlot {

LevelController* LevelController::instance = nullptr;
LevelEnvironment* LevelController::Environment = nullptr;
const Level* LevelController::CurrentLevel = nullptr;
bool LevelController::isReplaying = false;
bool LevelController::isFinishingLevel = false;
LevelController::EnvironmentFactory LevelController::environmentFactory;

namespace {

constexpr float kInputBackSeconds = 1.0f;
constexpr float kFinishSafetySeconds = 3.0f;
constexpr float kQuickHideWaitSeconds = 0.1f;
constexpr float kHideWaitSeconds = 0.5f;
constexpr int kYieldDistance = 10;  // cells added to the half sum of the two lengths

// Returns null while there is no game controller, so an environment factory has to accept a null
// skin.
const EnvironmentSkinProduct* SelectedEnvironmentSkin() {
  return GameController::instance ? GameController::instance->content().environmentSkinProduct : nullptr;
}

}  // namespace

void LevelController::Awake() {
  instance = this;
  GameControllerCalls::Register(&bridge_);
  LevelControllerCalls::Register(&bridge_);
}

void LevelController::OnDestroy() {
  GameControllerCalls::Unregister(&bridge_);
  LevelControllerCalls::Unregister(&bridge_);
  // A controller that is no longer the current one only takes its bridge away; the statics then
  // belong to its successor and must survive. The factory is kept in both cases, so a later
  // controller can still build an environment.
  if (instance != this) return;
  instance = nullptr;
  Environment = nullptr;
  CurrentLevel = nullptr;
  isReplaying = false;
  isFinishingLevel = false;
}

// Switches touches on the field and the HUD together. Finish sets the two separately because one
// of its paths leaves the HUD usable.
void LevelController::SetInputEnabled(bool enabled) {
  UITouchHandler::Enabled = enabled;
  GameUIController::SetInteractable(enabled);
}

void LevelController::Init() {
  if (environmentFactory) {
    Environment = environmentFactory(SelectedEnvironmentSkin());
  } else {
    Log::Warning("no environment factory: levels play without a lot, roads or end points");
  }
  if (LevelPoolHandler::instance) LevelPoolHandler::instance->InitPools();
}

void LevelController::InitLevel(const Level& level) {
  // Only the address is kept, and timers and routines read it later, so the level must outlive its
  // time as the current one.
  CurrentLevel = &level;
  if (Environment) Environment->Init(level, false);
  // The pools take back the previous level's objects before anything is spawned; done after the
  // spawning, this would take the new level's objects too.
  if (LevelPoolHandler::instance) LevelPoolHandler::instance->ReturnEverythingToPool();
  LevelObjectsSpawner::SpawnObstacles(true);
  LevelObjectsSpawner::SpawnCars(true);
  TutorialController::Init(*CurrentLevel);
}

void LevelController::InitLevelWithLogo(const Level& level) {
  CurrentLevel = &level;
  if (Environment) Environment->Init(level, true);
  if (LevelPoolHandler::instance) LevelPoolHandler::instance->ReturnEverythingToPool();
  // The cars stand still until touched; robots would walk and moving obstacles run before the
  // start, so the obstacles wait for it.
  LevelObjectsSpawner::SpawnCars(true);
}

void LevelController::LoadObstaclesAndCars() {
  if (!instance) return;
  SetInputEnabled(false);
  if (Environment) Environment->FirstTap();
  // The cars the home screen showed are the level's; placing them again would make them jump.
  if (LevelObjectsSpawner::IsMovablesEmpty()) instance->StartRoutine(LevelObjectsSpawner::SpawnBounceCars());
  instance->StartRoutine(LevelObjectsSpawner::SpawnBounceObstacles(nullptr));
  // Input returns after a fixed second, not when the drop-in reports its end. The timer reads
  // CurrentLevel when it fires, so it uses the level current at that moment and skips the tutorial
  // if there is none.
  Invoke(
      instance,
      [] {
        SetInputEnabled(true);
        if (CurrentLevel) TutorialController::Init(*CurrentLevel);
      },
      kInputBackSeconds);
}

// Cars and obstacles drop in side by side: the obstacles run as a routine of their own while this
// one awaits the cars, then waits for the obstacles' flag. Input and tutorial come back only after
// both, so the player can't touch a half-placed level.
Routine LevelController::InitLevelWithTransition(const Level& level) {
  SetInputEnabled(false);
  CurrentLevel = &level;
  if (Environment) {
    Environment->HideWinCanvas();
    Environment->NewLevelTransition(level);
  }
  if (CameraController::instance) CameraController::instance->ChangeAngleToGamePosition(level, false);
  // The flag is shared by the callback and the wait condition, so it stays alive whichever of the
  // two is dropped first.
  auto obstacles_done = std::make_shared<bool>(false);
  if (instance) {
    instance->StartRoutine(LevelObjectsSpawner::SpawnBounceObstacles([obstacles_done] { *obstacles_done = true; }));
  }
  co_await LevelObjectsSpawner::SpawnBounceCars();
  // Named: g++ 12 destroys a braced temporary awaitable twice across the suspension.
  const WaitUntil obstacles_settled{[obstacles_done] { return *obstacles_done; }};
  co_await obstacles_settled;
  SetInputEnabled(true);
  TutorialController::Init(*CurrentLevel);
}

void LevelController::ReplayLevel() {
  if (instance) instance->StartRoutine(Replay());
}

// The hiding is awaited before the spawning starts, so the two animations never work on the cars
// at once. isReplaying stays up across both.
Routine LevelController::Replay() {
  isReplaying = true;
  co_await LevelObjectsSpawner::HideBounceCars(nullptr, false, nullptr, true, -1);
  co_await LevelObjectsSpawner::SpawnBounceCars();
  isReplaying = false;
}

void LevelController::FinishLevel(bool loadNextLevel, bool quickHideCurrentLevel) {
  if (instance) instance->StartRoutine(Finish(loadNextLevel, quickHideCurrentLevel));
}

// Runs once at a time: it locks the input, starts the hiding of cars and obstacles in parallel,
// waits for both and then loads. Only FinishLevel starts it, after checking `instance`, which the
// body uses without a test of its own.
Routine LevelController::Finish(bool loadNextLevel, bool quickHideCurrentLevel) {
  if (isFinishingLevel) co_return;
  // If a hide callback never arrives, the wait below doesn't end and the flag would block later
  // finishes; this timer lowers it after three seconds regardless.
  Invoke(instance, [] { isFinishingLevel = false; }, kFinishSafetySeconds);
  isFinishingLevel = true;
  UITouchHandler::Enabled = false;
  // With no next level to load, the level stays on screen: field touches are off, but the HUD
  // keeps its state and the flag is released at once.
  if (!loadNextLevel) {
    isFinishingLevel = false;
    co_return;
  }
  GameUIController::SetInteractable(false);
  if (GameController::instance) GameController::instance->SetDarkLevel(false);
  auto cars_hidden = std::make_shared<bool>(false);
  auto obstacles_hidden = std::make_shared<bool>(false);
  instance->StartRoutine(LevelObjectsSpawner::HideBounceCars([cars_hidden] { *cars_hidden = true; },
                                                             quickHideCurrentLevel, nullptr, true, -1));
  instance->StartRoutine(
      LevelObjectsSpawner::HideBounceObstacles([obstacles_hidden] { *obstacles_hidden = true; }, quickHideCurrentLevel));
  if (Environment) Environment->BlendToClear();
  if (CameraController::instance && CurrentLevel) CameraController::instance->ChangeAngleToMenuPosition(*CurrentLevel);
  // The pause is a minimum, not the whole wait. In a normal finish, hides done after 0.3 seconds
  // still load at 0.5, while hides done after 0.8 seconds load at about 0.8.
  co_await WaitForSeconds{quickHideCurrentLevel ? kQuickHideWaitSeconds : kHideWaitSeconds};
  const WaitUntil both_hidden{[cars_hidden, obstacles_hidden] { return *cars_hidden && *obstacles_hidden; }};
  co_await both_hidden;
  // The flag is still up during this call, so a finish requested from inside the load is dropped.
  if (GameController::instance) GameController::instance->LoadLevel(true);
  isFinishingLevel = false;
}

void LevelController::MovableFinished(MovableController* movable) {
  // The car leaves the spawner first, so the game controller's handler already runs without it.
  LevelObjectsSpawner::RemoveCar(movable);
  if (GameController::instance) GameController::instance->OnMovableFinishes(movable);
}

Vector3 LevelController::GetFinishPosition(const GameObject* road) {
  return Environment ? Environment->GetFinishPosition(road) : Vector3::zero();
}

// Tells a leaving car whether to yield to another on the same road. Cars that are already waiting
// are passed over; otherwise two cars could each wait for the other.
bool LevelController::IsOtherFinishingMovableClose(const MovableController* current) {
  if (!current) return false;
  const Vector3 finish = GetFinishPosition(current->Road.get());
  const float current_distance = Vector3::Distance(current->Position(), finish);
  for (int index = 0; index < LevelObjectsSpawner::MovablesCount(); ++index) {
    const MovableController* other = LevelObjectsSpawner::GetCar(index);
    if (other == current || !other->IsFinishing || other->IsWaitingForOtherCarToPass) continue;
    if (other->Road.get() != current->Road.get()) continue;
    const float other_distance = Vector3::Distance(other->Position(), finish);
    const int other_length = other->KindLength();
    // Skips a car that is ahead by more than its own length. With the other 15 from the road's end
    // and 3 long, a current car at 20 is past the limit of 18 and ignores it, while one at 17 goes
    // on to the distance test.
    if (current_distance > other_distance + float(other_length)) continue;
    // The sum of the lengths is halved as an integer before the distance is added.
    const int threshold = (other_length + current->KindLength()) / 2 + kYieldDistance;
    // Lengths 2 and 3 give 5 / 2 = 2, plus 10, so the cars count as close below a distance of 12;
    // at exactly 12 they don't.
    if (Vector3::Distance(other->Position(), current->Position()) < float(threshold)) return true;
  }
  return false;
}

// Swaps the environment for one built from the selected skin. Without a factory, or when it
// returns null, the old one stays in place.
void LevelController::ResetEnvironment() {
  if (!environmentFactory) return;
  LevelEnvironment* previous = Environment;
  LevelEnvironment* fresh = environmentFactory(SelectedEnvironmentSkin());
  if (!fresh) return;
  // On the win or start stage the look on screen is carried over from the old environment; during
  // play the new one is laid out afresh for the current level.
  if ((GameController::WinStage || GameController::StartStage) && previous) {
    fresh->InitFrom(*previous);
  } else if (CurrentLevel) {
    fresh->Init(*CurrentLevel, false);
  }
  // Destroyed only now because InitFrom above still reads from it.
  if (previous) GameObject::Destroy(previous->gameObject());
  Environment = fresh;
}

void LevelController::DestroyLevel() {
  if (LevelPoolHandler::instance) LevelPoolHandler::instance->ReturnEverythingToPool();
  LevelObjectsSpawner::DisableMovables();
}

// The field's calls -------------------------------------------------------------------------

bool LevelController::FieldBridge::ShouldMovableStartMoving() {
  // With no game controller to object, cars may move.
  return GameController::instance ? GameController::instance->ShouldMovableStartMoving() : true;
}

void LevelController::FieldBridge::OnMovaleTouchRoad(MovableController* car) {
  if (GameController::instance) GameController::instance->OnMovaleTouchRoad(car);
}

Routine LevelController::FieldBridge::HitRobotLose(MovableController* car, ObstacleController* robot) {
  // The game controller's routine is handed on unstarted by this code, and the caller gets an
  // empty Routine when there is no controller.
  if (GameController::instance) return GameController::instance->HitRobotLose(car, robot);
  return Routine();
}

void LevelController::FieldBridge::RefreshUI(bool animateMoveLeft) {
  if (GameController::instance) GameController::instance->RefreshUI(animateMoveLeft);
}

int LevelController::FieldBridge::turn() const {
  return GameController::instance ? GameController::instance->turn() : 0;
}

const GameConfigurations* LevelController::FieldBridge::gameConfigurations() const {
  return GameController::GameConfigurations();
}

int LevelController::FieldBridge::ambulanceMoveLeft() const {
  return GameController::instance ? GameController::instance->counters.ambulanceMoveLeft : 0;
}

int LevelController::FieldBridge::GetMaximumAmbulanceMove() const {
  return GameController::instance ? GameController::instance->GetMaximumAmbulanceMove() : 0;
}

Transform* LevelController::FieldBridge::magnet() const {
  // Either a missing game controller or missing magnet content gives null, so callers must test
  // the result.
  GameController* game = GameController::instance;
  GameObject* magnet = game ? game->content().magnet : nullptr;
  return magnet ? &magnet->transform() : nullptr;
}

void LevelController::FieldBridge::AddValueToMission(MissionType type, int value) {
  MissionProgress::Instance().AddValueToMission(type, value);
}

void LevelController::FieldBridge::RefreshMissionRedDot() {
  GameController* game = GameController::instance;
  if (GameUIController* hud = game ? game->screens().gameUI.get() : nullptr) hud->RefreshMissionRedDot();
}

// The class name is required here and in the three methods below: unqualified, each name would
// mean the bridge's own method, and the forwarding calls would recurse without end.
const Level* LevelController::FieldBridge::CurrentLevel() const { return LevelController::CurrentLevel; }

Vector3 LevelController::FieldBridge::GetFinishPosition(GameObject* road) const {
  return LevelController::GetFinishPosition(road);
}

bool LevelController::FieldBridge::IsOtherFinishingMovableClose(const MovableController* current) const {
  return LevelController::IsOtherFinishingMovableClose(current);
}

void LevelController::FieldBridge::MovableFinished(MovableController* movable) {
  LevelController::MovableFinished(movable);
}

}  // namespace gridlot
