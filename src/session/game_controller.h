#pragma once
// The game controller, for now with the least behaviour that lets a level be played: it starts
// the level from its database through the level lifecycle, lets every move through and counts
// it (the turn), and counts the cars that have left. The limits, continues, combo, stars, wins,
// losses, HUD and analytics are added by the session issue behind the same names.
#include "content/game_mode.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace gridlot {

class EnvironmentSkinProduct;
class GameConfigurations;
class GameObject;
class Level;
class LevelDatabase;
class MovableController;
class ObstacleController;

class GameController final : public Component {
 public:
  static GameController* instance;
  static GameMode gameMode;
  static int currentChallengeId;
  static bool StartStage;  // the home screen is up and the level's cars are not yet placed
  static bool WinStage;

  // Scene references, set by the scene before the controller's first frame.
  const gridlot::LevelDatabase* levelDatabase = nullptr;
  const gridlot::GameConfigurations* gameConfigurations = nullptr;
  const EnvironmentSkinProduct* environmentSkinProduct = nullptr;
  GameObject* magnet = nullptr;
  // When set, the level played instead of the database's choice (tools and tests playing one file).
  const Level* playOnlyLevel = nullptr;

  const Level* level = nullptr;
  int star = 0, currentCombo = 0, carFreed = 0, longCarFreed = 0;
  int moveUsed = 0, ambulanceMoveLeft = 0, timeLeft = 0;
  bool countingTime = false, isGameEnded = false;
  bool didShowOutOfMovePanel = false, didShowOutOfMoveAmbulancePanel = false;
  int hintUsed = 0, destroyCarUsed = 0;
  double startGameTime = 0;
  bool thisLevelHaveAmbulance = false;

  static const gridlot::GameConfigurations* GameConfigurations();
  static const gridlot::LevelDatabase* LevelDatabase();
  // The player record's level numbers; kept here until the controller reads the record.
  static int CurrentLevelId;
  static int ActualLevelId;

  // Moves made in the level, counted across a move-limit continue.
  int turn() const { return didShowOutOfMovePanel ? moveUsed + 4 : moveUsed; }

  static void StartGame();
  void LoadLevel(bool withTransition);
  void ReplayLevel();
  static const Level* GetCurrentLevel();
  void SetDarkLevel(bool dark);

  bool ShouldMovableStartMoving();
  void OnMovaleTouchRoad(MovableController* car);
  void OnMovableFinishes(MovableController* car);
  Routine HitRobotLose(MovableController* car, ObstacleController* robot);
  void RefreshUI(bool animateMoveLeft);
  bool CheckHavingAmbulance() const;
  int GetMaximumAmbulanceMove() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void StartLevel(bool withLogo);
  void StartLevel2();
  Routine TransitionStart();
  Routine ReplayRobots();
};

}  // namespace gridlot
