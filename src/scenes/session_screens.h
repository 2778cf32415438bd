#pragma once
// The game session's side of the game scene, as authored content: the HUD with its power-up
// panel, the end-of-level popups, the challenge screens, the service popups, the garage and the
// skin store, the hint marker and the solver, the scripted-tutorial overlay, the first-time
// feature panels with their two hands, the challenge-unlocked panel, the confetti and the dark
// overlay; all wired to the game controller before its first frame.
#include "scenes/screens/challenge_screens_layout.h"

namespace gridlot {

struct Content;
class GameController;
class GameUIController;
class HintController;
class PopupWinController;
class HitRobotPanelController;
class OutOfMovePanelController;
class OutOfTimePanelController;
class PopupGarageController;
class PowerUpPannelController;
class Solver2;
class StorePanelController;
class TutorialController;

struct SessionScreens {
  GameUIController* gameUI = nullptr;
  PopupWinController* win = nullptr;
  OutOfMovePanelController* outOfMove = nullptr;
  OutOfTimePanelController* outOfTime = nullptr;
  HitRobotPanelController* hitRobot = nullptr;
  PowerUpPannelController* powerUps = nullptr;
  HintController* hintMarker = nullptr;
  Solver2* solver = nullptr;
  TutorialController* tutorial = nullptr;
  PopupGarageController* garage = nullptr;
  StorePanelController* store = nullptr;
  ChallengeScreens challenges;
};

SessionScreens BuildSessionScreens(GameController& game, const Content& content);

}  // namespace gridlot
