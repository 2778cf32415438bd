#pragma once
// Turns the current level's placements into live cars and obstacles, keeps the two live lists
// the rest of the game queries, and plays the bounce animations with which the field's objects
// appear and disappear. It owns no rules of play; the level lifecycle decides when.
//
// The lists are static, as the rest of the game reaches them without a reference; they are
// cleared when the spawner component is destroyed. Objects come from LevelPoolHandler's pools.
// The bounce routines are returned unstarted: the caller runs them on one of its components.
#include <functional>
#include <utility>
#include <vector>

#include "field/movable_controller.h"
#include "field/obstacle_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace gridlot {

class LevelObjectsSpawner final : public Component {
 public:
  static LevelObjectsSpawner* instance;

  static std::vector<MovableController*> movables;   // in the level's movableObjects order
  static std::vector<ObstacleController*> obstacles;  // in the level's obstacles order
  // Snapshot of the cars by placement, in the order they were saved.
  static std::vector<std::pair<MovableObjectData, MovableController::State>> savedMovables;

  // Queries; none of them changes state.
  static std::vector<MovableController*>& Movables() { return movables; }
  static std::vector<ObstacleController*>& Obstacles() { return obstacles; }
  static int MovablesCount() { return int(movables.size()); }
  static bool IsMovablesEmpty() { return movables.empty(); }
  static MovableController* GetCar(int index);  // index below MovablesCount()
  // The cars of that kind index that are not driving, in list order.
  static std::vector<MovableController*> GetCarsWithIndexThatAreStillOnTheGrid(int index);
  static bool VIPStillOnTheGrid();
  static MovableController* GetTheVIPCar();
  static std::vector<ObstacleController*> GetAllRobots();
  static ObstacleController* GetRedirectingArrow();

  // Told of the placed cars, in list order, each time SpawnCars has placed a level's cars (the
  // scene paints them); nothing when unset.
  static std::function<void(const std::vector<MovableController*>&)> onCarsPlaced;

  // Build the lists of LevelControllerCalls' current level; scale 1 when `scaled`, else 0.
  static void SpawnObstacles(bool scaled);
  static void SpawnCars(bool scaled);
  static Routine SpawnBounceCars();
  static Routine SpawnBounceObstacles(std::function<void()> onFinished);
  static Routine HideBounceCars(std::function<void()> onFinished, bool quickHide,
                                std::function<void(MovableController*)> onCarHidden, bool playAudio, float delay);
  static Routine HideBounceObstacles(std::function<void()> onFinished, bool quickHide);

  static void RemoveCar(MovableController* movable);
  static void DisableMovables();
  static void SetInteractables(MovableController* interactableCar);
  static void ResetInteractables();
  static void SaveCars();
  static void RestoreCarsFromSave();

  // Pause between two objects of a bounce animation for a list of `count` objects.
  static float BounceSpacing(int count);
  // Pitch of the bounce sound for object `index` of `count`.
  static float BouncePitch(int index, int count);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace gridlot
