#pragma once
// What the play field calls on the game session: the game controller's rules (move admission,
// road reports, the robot-hit loss, the HUD, missions) and the level lifecycle's answers for
// leaving cars. The session registers one implementation of each; the field never links the
// session library, so the dependency points one way (session -> field).
//
// Without a registration the field still plays: every move is allowed, the turn stays 0,
// reports are dropped and a car that has left is only switched off.
#include "content/mission_type.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

namespace gridlot {

class GameConfigurations;
class GameObject;
class Level;
class MovableController;
class ObstacleController;
class Transform;

class GameControllerCalls {
 public:
  virtual ~GameControllerCalls() = default;

  static GameControllerCalls* Instance();
  static void Register(GameControllerCalls* calls);
  static void Unregister(GameControllerCalls* calls);  // only when it is the registered one

  // Counts the move and says whether the tapped car may start.
  virtual bool ShouldMovableStartMoving() = 0;
  virtual void OnMovaleTouchRoad(MovableController* car) = 0;
  // The robot-hit loss; the car starts it as a routine on itself.
  virtual Routine HitRobotLose(MovableController* car, ObstacleController* robot) = 0;
  virtual void RefreshUI(bool animateMoveLeft) = 0;
  // Moves made in the level, counted across a move-limit continue.
  virtual int turn() const = 0;
  // The tuning record (the tilt steps); null when none is loaded.
  virtual const GameConfigurations* gameConfigurations() const = 0;
  virtual int ambulanceMoveLeft() const = 0;
  virtual int GetMaximumAmbulanceMove() const = 0;
  // The destroy-car magnet's scene object; null when the scene has none.
  virtual Transform* magnet() const = 0;
  // The player record's missions (MissionData.AddValueToMission) and the HUD's mission red dot.
  virtual void AddValueToMission(MissionType type, int value) = 0;
  virtual void RefreshMissionRedDot() = 0;
};

class LevelControllerCalls {
 public:
  virtual ~LevelControllerCalls() = default;

  static LevelControllerCalls* Instance();
  static void Register(LevelControllerCalls* calls);
  static void Unregister(LevelControllerCalls* calls);

  // The level on the field; null before the first level.
  virtual const Level* CurrentLevel() const = 0;
  // The end point of the road whose trigger the car touched.
  virtual Vector3 GetFinishPosition(GameObject* road) const = 0;
  // Whether another leaving car is close ahead on the same road (the car must wait).
  virtual bool IsOtherFinishingMovableClose(const MovableController* current) const = 0;
  // Removes the car from the field's list and reports it to the game controller.
  virtual void MovableFinished(MovableController* movable) = 0;
};

// The grid height of the registered lifecycle's current level, which places a car or an obstacle
// (`placed` names it in the warning); 0, with a warning, when there is no current level.
int CurrentLevelHeight(const char* placed);

}  // namespace gridlot
