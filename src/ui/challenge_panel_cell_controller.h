#pragma once
// One row of the challenge panel: the challenge's number and one of four faces, chosen by
// SetData from the player's progress and the challenge's result:
//   notUnlockedContainer  the required level is not reached ("Require level X"), or the
//                         challenge before it is not cleared (no text)
//   unlockedContainer     open and never started: the coins of a first clear
//   failedContainer       started but never won: the same coins
//   clearedContainer      won: the moves the last win left ("UI/move left X" below two)
// The play control is shown with the three playable faces only, so a locked challenge cannot
// be started from its row.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace gridlot {

class GameInformation;
class Level;
struct ChallengeData;

class ChallengePanelCellController : public Component {
 public:
  std::function<void(ChallengePanelCellController* cell)> onPlayClicked;
  Ref<Text> txtName;
  Ref<GameObject> failedContainer;
  Ref<Text> txtGoldReward;
  Ref<GameObject> clearedContainer;
  Ref<Text> txtMoveLeft;
  Ref<GameObject> unlockedContainer;
  Ref<Text> txtGoldReward2;
  Ref<GameObject> notUnlockedContainer;
  Ref<Text> txtRequireLv;
  Ref<Button> buttonPlay;
  int index = 0;

  const GameInformation* gameInformation = nullptr;  // challengeGoldRewardPerLevel; unset: 0

  void SetData(int index, const Level& challengeInfo, const ChallengeData& data, bool isPreviousLevelCleared,
               int levelRequired);
  void OnPlayClicked();
};

}  // namespace gridlot
