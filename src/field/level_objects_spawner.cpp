/*
 * Builds the live cars and obstacles of the current level from pooled instances, keeps them in two
 * static lists, and grows or shrinks them one after another with a sound whose pitch rises.
 * Spawning refills a list from the level's placements. The bounce routines place objects at scale
 * 0 and let chained tweens bring them up, while the hide routines shrink them, switch them off and
 * empty the list. Since routines pause between objects, the lists can change while one is running.
 * Saving moves the cars out of the live list into a snapshot, and restoring takes fresh instances
 * from the pools to match it.
 */
#include "field/level_objects_spawner.h"

#include <cassert>

#include "content/level.h"
#include "field/field_feedback.h"
#include "field/level_pool_handler.h"
#include "field/session_calls.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "platform/services/log.h"

namespace gridlot {

LevelObjectsSpawner* LevelObjectsSpawner::instance = nullptr;
std::vector<MovableController*> LevelObjectsSpawner::movables;
std::function<void(const std::vector<MovableController*>&)> LevelObjectsSpawner::onCarsPlaced;
std::vector<ObstacleController*> LevelObjectsSpawner::obstacles;
std::vector<std::pair<MovableObjectData, MovableController::State>> LevelObjectsSpawner::savedMovables;

namespace {

constexpr float kGrowHalfScale = 0.5f;
constexpr float kGrowFirstSeconds = 0.15f;
constexpr float kGrowSecondSeconds = 0.35f;
constexpr float kShrinkFirstSeconds = 0.35f;
constexpr float kShrinkSecondSeconds = 0.15f;
constexpr float kSettleSeconds = 0.5f;

// Null without a level controller as well as without a level, so the spawn methods need only one
// check.
const Level* CurrentLevel() {
  LevelControllerCalls* level_controller = LevelControllerCalls::Instance();
  return level_controller ? level_controller->CurrentLevel() : nullptr;
}

void SetScale(Component* object, float scale) { object->transform()->SetLocalScale(Vector3::one() * scale); }

// 0 -> 0.5 linear, then -> 1 with overshoot.
void Grow(Transform* target) {
  // The second tween is started by the first one's completion, so they never drive the scale at
  // once. Together they last 0.15 + 0.35 = 0.5 seconds, the same as kSettleSeconds.
  Tween::Scale(target, kGrowHalfScale, kGrowFirstSeconds).SetEase(Ease::Linear).OnComplete([target] {
    Tween::Scale(target, 1.0f, kGrowSecondSeconds).SetEase(Ease::OutBack);
  });
}

}  // namespace

void LevelObjectsSpawner::Awake() { instance = this; }

void LevelObjectsSpawner::OnDestroy() {
  // If another spawner has already taken over in Awake, the lists belong to it and must survive
  // the destruction of this one.
  if (instance != this) return;
  instance = nullptr;
  movables.clear();
  obstacles.clear();
  savedMovables.clear();
}

// Longer lists get shorter pauses so that the whole wave stays brief: 4 objects have 3 pauses of
// 0.05, or 0.15 seconds, and 10 objects have 9 pauses of 0.016, or about 0.14.
float LevelObjectsSpawner::BounceSpacing(int count) {
  if (count <= 4) return 0.05f;
  if (count <= 9) return 0.03f;
  return 0.016f;
}

float LevelObjectsSpawner::BouncePitch(int index, int count) {
  // For 4 objects the pitches are 0.75, 0.875, 1.0 and 1.125; 1.25 is never reached because index
  // stays below count. An empty list gets 0.75 instead of a division by zero.
  return count > 0 ? 0.75f + 0.5f * float(index) / float(count) : 0.75f;
}

MovableController* LevelObjectsSpawner::GetCar(int index) {
  // The assert vanishes in builds with NDEBUG, so callers must keep to the range themselves.
  assert(index >= 0 && index < MovablesCount() && "GetCar: index beyond the live cars");
  return movables[size_t(index)];
}

std::vector<MovableController*> LevelObjectsSpawner::GetCarsWithIndexThatAreStillOnTheGrid(int index) {
  std::vector<MovableController*> cars;
  for (MovableController* car : movables) {
    if (car->Kind() && car->Kind()->index == index && !car->isMoving) cars.push_back(car);
  }
  return cars;
}

bool LevelObjectsSpawner::VIPStillOnTheGrid() {
  for (MovableController* car : movables) {
    if (car->Kind() && car->Kind()->isVIP && !car->isMoving) return true;
  }
  return false;
}

// Unlike VIPStillOnTheGrid, this also returns a VIP car that is already driving. With several, the
// first in the list wins.
MovableController* LevelObjectsSpawner::GetTheVIPCar() {
  for (MovableController* car : movables) {
    if (car->Kind() && car->Kind()->isVIP) return car;
  }
  return nullptr;
}

std::vector<ObstacleController*> LevelObjectsSpawner::GetAllRobots() {
  std::vector<ObstacleController*> robots;
  for (ObstacleController* obstacle : obstacles) {
    if (obstacle->isRobot) robots.push_back(obstacle);
  }
  return robots;
}

ObstacleController* LevelObjectsSpawner::GetRedirectingArrow() {
  for (ObstacleController* obstacle : obstacles) {
    if (obstacle->isRedirectingArrow) return obstacle;
  }
  return nullptr;
}

void LevelObjectsSpawner::SpawnObstacles(bool scaled) {
  obstacles.clear();
  const Level* level = CurrentLevel();
  LevelPoolHandler* pools = LevelPoolHandler::instance;
  if (!level || !pools) {
    Log::Warning("obstacles were asked for without a current level or pools");
    return;
  }
  for (int index = 0; index < level->ObstaclesCount(); ++index) {
    const ObstacleData& placement = level->GetObstacle(index);
    ObstacleController* obstacle = pools->TakeObstacle(placement.obstacle);
    // A kind without a pool, or a factory that makes nothing, is skipped, so the list can be
    // shorter than the level's and its indices need not match the placements.
    if (!obstacle) continue;
    // A pooled instance may come back at another scale, so Init is run at full size and the
    // starting scale is set only afterwards.
    SetScale(obstacle, 1);
    obstacle->Init(placement);
    SetScale(obstacle, scaled ? 1.0f : 0.0f);
    obstacles.push_back(obstacle);
  }
}

void LevelObjectsSpawner::SpawnCars(bool scaled) {
  movables.clear();
  const Level* level = CurrentLevel();
  LevelPoolHandler* pools = LevelPoolHandler::instance;
  if (!level || !pools) {
    Log::Warning("cars were asked for without a current level or pools");
    return;
  }
  for (const MovableObjectData& placement : level->movableObjects) {
    MovableController* car = pools->TakeMovable(placement.movableObject);
    if (!car) continue;
    car->Init(placement);
    SetScale(car, scaled ? 1.0f : 0.0f);
    movables.push_back(car);
  }
  // Called even when no car could be taken, but not after the early return above.
  // RestoreCarsFromSave does not call it.
  if (onCarsPlaced) onCarsPlaced(movables);
}

Routine LevelObjectsSpawner::SpawnBounceCars() {
  SpawnCars(false);
  const int count = MovablesCount();
  const float spacing = BounceSpacing(count);
  for (int index = 0; index < count; ++index) {
    if (index > 0) co_await WaitForSeconds{spacing};
    if (index >= MovablesCount()) break;  // the list was cleared meanwhile
    Grow(movables[size_t(index)]->transform());
    FieldFeedback::Play(FieldSound::BounceSpawn, BouncePitch(index, count));
  }
  // Long enough for the last car to finish growing: with 4 cars the wait is 0.05 * 4 + 0.5 = 0.7
  // seconds, and the growth takes 0.5.
  co_await WaitForSeconds{spacing * float(count) + kSettleSeconds};
}

Routine LevelObjectsSpawner::SpawnBounceObstacles(std::function<void()> onFinished) {
  SpawnObstacles(false);
  const int count = int(obstacles.size());
  const float spacing = BounceSpacing(count);
  for (int index = 0; index < count; ++index) {
    if (index >= int(obstacles.size())) break;
    Grow(obstacles[size_t(index)]->transform());
    FieldFeedback::Play(FieldSound::BounceSpawn, BouncePitch(index, count));
    co_await WaitForSeconds{spacing};
  }
  // Called one pause after the last obstacle starts, not when it is fully grown: with 4 obstacles
  // that is 0.2 seconds in, while the last growth, begun at 0.15, runs until 0.65.
  if (onFinished) onFinished();
}

Routine LevelObjectsSpawner::HideBounceCars(std::function<void()> onFinished, bool quickHide,
                                            std::function<void(MovableController*)> onCarHidden, bool playAudio,
                                            float delay) {
  // Cars under way are halted first, so that their own motion does not run on beneath the
  // shrinking.
  for (MovableController* car : movables) {
    if (car->IsFinishing || car->isMoving || car->isMovingBackwards) {
      car->StopRoutinesAndMotion();
      car->isMoving = false;
      car->isMovingBackwards = false;
    }
  }
  const int count = MovablesCount();
  const float spacing = delay > 0 ? delay : BounceSpacing(count);
  // The quick way plays no sound and does not call onCarHidden. The scale goes back to 1 so that
  // the pooled car is not left at a size from a broken-off animation.
  if (quickHide) {
    for (MovableController* car : movables) {
      car->gameObject()->SetActive(false);
      SetScale(car, 1);
      car->Disable();
    }
    movables.clear();
    if (onFinished) onFinished();
    co_return;
  }
  // The list is walked by copy: a car finishing meanwhile leaves `movables`.
  const std::vector<MovableController*> hiding = movables;
  // Nothing suspends between taking count and copying the list, so every index here is valid in
  // the copy.
  for (int index = 0; index < count; ++index) {
    if (index > 0) co_await WaitForSeconds{spacing};
    Ref<MovableController> car(hiding[size_t(index)]);
    if (!car) continue;
    Transform* target = car->transform();
    Tween::Scale(target, kGrowHalfScale, kShrinkFirstSeconds)
        .SetEase(Ease::InBack)
        .OnComplete([car, target, onCarHidden] {
          // Reported at half size, 0.35 seconds into this car's shrinking, not once it has gone.
          if (car && onCarHidden) onCarHidden(car.get());
          Tween::Scale(target, 0.0f, kShrinkSecondSeconds).SetEase(Ease::Linear).OnComplete([car, target] {
            if (!car) return;
            // Switched off before the scale is reset, otherwise the car could show at full size
            // for a moment.
            car->gameObject()->SetActive(false);
            target->SetLocalScale(Vector3::one());
            car->Disable();
          });
        });
    if (playAudio) FieldFeedback::Play(FieldSound::BounceHide, BouncePitch(index, count));
  }
  // Matches the 0.35 + 0.15 seconds that the last car's two tweens take.
  co_await WaitForSeconds{kSettleSeconds};
  movables.clear();
  if (onFinished) onFinished();
}

Routine LevelObjectsSpawner::HideBounceObstacles(std::function<void()> onFinished, bool quickHide) {
  const int count = int(obstacles.size());
  const float spacing = BounceSpacing(count);
  if (quickHide) {
    FieldFeedback::Play(FieldSound::BounceHide, 1.0f);
    for (ObstacleController* obstacle : obstacles) {
      obstacle->gameObject()->SetActive(false);
      SetScale(obstacle, 1);
      obstacle->Disable();
    }
    obstacles.clear();
    // Works from the pools, not the list, so it also collects obstacles that are still switched on
    // but were not listed.
    if (LevelPoolHandler::instance) LevelPoolHandler::instance->ReturnObstaclesToPool();
    if (onFinished) onFinished();
    co_return;
  }
  const std::vector<ObstacleController*> hiding = obstacles;
  for (int index = 0; index < count; ++index) {
    Ref<ObstacleController> obstacle(hiding[size_t(index)]);
    if (obstacle) {
      Transform* target = obstacle->transform();
      Tween::Scale(target, kGrowHalfScale, kShrinkFirstSeconds).SetEase(Ease::InBack).OnComplete([obstacle, target] {
        Tween::Scale(target, 0.0f, kShrinkSecondSeconds).SetEase(Ease::Linear).OnComplete([obstacle, target] {
          if (!obstacle) return;
          obstacle->gameObject()->SetActive(false);
          target->SetLocalScale(Vector3::one());
          obstacle->Disable();
        });
      });
    }
    FieldFeedback::Play(FieldSound::BounceHide, BouncePitch(index, count));
    co_await WaitForSeconds{spacing};
  }
  co_await WaitForSeconds{spacing * float(count) + kSettleSeconds};
  obstacles.clear();
  if (LevelPoolHandler::instance) LevelPoolHandler::instance->ReturnObstaclesToPool();
  if (onFinished) onFinished();
}

void LevelObjectsSpawner::RemoveCar(MovableController* movable) {
  for (auto it = movables.begin(); it != movables.end(); ++it) {
    if (*it == movable) {
      movables.erase(it);
      // The erase invalidates the iterator, so the loop must end here. Disable still runs for a
      // car that was not in the list.
      break;
    }
  }
  if (movable) movable->Disable();
}

void LevelObjectsSpawner::DisableMovables() {
  for (MovableController* car : movables) car->Disable();
}

void LevelObjectsSpawner::SetInteractables(MovableController* interactableCar) {
  // A null argument matches no car and so makes them all unresponsive.
  for (MovableController* car : movables) car->SetInteractable(car == interactableCar);
}

void LevelObjectsSpawner::ResetInteractables() {
  for (MovableController* car : movables) car->SetInteractable(true);
}

void LevelObjectsSpawner::SaveCars() {
  savedMovables.clear();
  for (MovableController* car : movables) {
    // The state is captured before Disable, which could otherwise alter what is saved.
    savedMovables.emplace_back(car->Data, car->CreateState());
    car->Disable();
  }
  movables.clear();
}

void LevelObjectsSpawner::RestoreCarsFromSave() {
  LevelPoolHandler* pools = LevelPoolHandler::instance;
  if (!pools) return;
  for (const auto& [placement, state] : savedMovables) {
    MovableController* car = pools->TakeMovable(placement.movableObject);
    if (!car) continue;
    car->Init(state, placement);
    // Appends without clearing, so it counts on the list being empty, as SaveCars leaves it. The
    // snapshot itself is kept.
    movables.push_back(car);
  }
}

}  // namespace gridlot
