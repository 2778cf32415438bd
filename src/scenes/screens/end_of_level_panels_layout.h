#pragma once
// The end-of-level popups as authored content, on one canvas above the HUD: the win popup with
// its stars, chest and chest bar; the out-of-moves, out-of-time and robot-hit panels with a big
// video button and a give-up button. Each is centred over a dimmed backdrop and starts hidden.
#include "platform/ui/canvas.h"

namespace gridlot {

class GameInformation;
class HitRobotPanelController;
class OutOfMovePanelController;
class OutOfTimePanelController;
class PopupWinController;

struct EndOfLevelPanels {
  Canvas* canvas = nullptr;
  PopupWinController* win = nullptr;
  OutOfMovePanelController* outOfMove = nullptr;
  OutOfTimePanelController* outOfTime = nullptr;
  HitRobotPanelController* hitRobot = nullptr;
};

// The win popup's next button leads to NextOnClick(false); the panels' buttons to
// OnWatchVideoClicked and OnContinueClicked. `gameInformation` gives the chest star counts.
EndOfLevelPanels BuildEndOfLevelPanels(const GameInformation* gameInformation, int sortingOrder = 20);

}  // namespace gridlot
