#pragma once
// The physical life of a level on screen: builds the environment and the object pools, places a
// level's obstacles and cars through the spawner, animates them in and out when a level
// starts, is replayed or ends, and gates the input meanwhile. It also answers two questions
// for leaving cars: where a road ends, and whether another leaving car is close ahead.
//
// Statics as the rest of the game reaches them; the routines run on `instance`.
#include <functional>

#include "field/session_calls.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace gridlot {

class EnvironmentSkinProduct;
class GameObject;
class Level;
class LevelEnvironment;
class MovableController;

class LevelController final : public Component {
 public:
  // Builds the environment object from an environment skin's model template (the scene's).
  using EnvironmentFactory = std::function<LevelEnvironment*(const EnvironmentSkinProduct*)>;

  static LevelController* instance;
  static LevelEnvironment* Environment;
  static const Level* CurrentLevel;
  static bool isReplaying;
  static bool isFinishingLevel;
  static EnvironmentFactory environmentFactory;

  static void Init();
  static void InitLevel(const Level& level);
  // The home screen: the environment with its start panel and the level's cars standing on
  // the lot at full size, so the player sees the level to come. Nothing else of the level runs
  // (no obstacles, no tutorial, input only for the first touch).
  static void InitLevelWithLogo(const Level& level);
  // The first touch: cars standing behind the home screen stay where they are; otherwise they
  // drop in. The obstacles drop in.
  static void LoadObstaclesAndCars();
  // A routine: the new level drops in; ends once it has settled and input is back.
  static Routine InitLevelWithTransition(const Level& level);
  static void ReplayLevel();
  static void FinishLevel(bool loadNextLevel, bool quickHideCurrentLevel);
  static void MovableFinished(MovableController* movable);
  static Vector3 GetFinishPosition(const GameObject* road);
  static bool IsOtherFinishingMovableClose(const MovableController* current);
  static void ResetEnvironment();
  static void DestroyLevel();

  void Awake() override;
  void OnDestroy() override;

 private:
  // What the field calls on the session, forwarded to the game controller and to these statics.
  class FieldBridge final : public GameControllerCalls, public LevelControllerCalls {
   public:
    bool ShouldMovableStartMoving() override;
    void OnMovaleTouchRoad(MovableController* car) override;
    Routine HitRobotLose(MovableController* car, ObstacleController* robot) override;
    void RefreshUI(bool animateMoveLeft) override;
    int turn() const override;
    const GameConfigurations* gameConfigurations() const override;
    int ambulanceMoveLeft() const override;
    int GetMaximumAmbulanceMove() const override;
    Transform* magnet() const override;
    void AddValueToMission(MissionType type, int value) override;
    void RefreshMissionRedDot() override;

    const Level* CurrentLevel() const override;
    Vector3 GetFinishPosition(GameObject* road) const override;
    bool IsOtherFinishingMovableClose(const MovableController* current) const override;
    void MovableFinished(MovableController* movable) override;
  };

  static Routine Replay();
  static Routine Finish(bool loadNextLevel, bool quickHideCurrentLevel);
  static void SetInputEnabled(bool enabled);

  FieldBridge bridge_;
};

}  // namespace gridlot
