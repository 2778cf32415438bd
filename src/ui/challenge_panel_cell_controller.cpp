/*
 * Fills one challenge row from the level, its saved result and the two unlock conditions, and
 * passes a press on to the owner's handler. SetData can run again on the same row with another
 * challenge, so it rebuilds the visible state from nothing each time.
 */
#include "ui/challenge_panel_cell_controller.h"

#include <string>

#include "content/game_information.h"
#include "content/level.h"
#include "platform/engine/game_object.h"
#include "platform/services/format.h"
#include "progress/challenge_data.h"
#include "progress/data_manager.h"
#include "ui/localised_text.h"

namespace gridlot {

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* target = object.get()) target->SetActive(shown);
}

void SetText(const Ref<Text>& text, std::string value) {
  if (Text* target = text.get()) target->text = std::move(value);
}

}  // namespace

void ChallengePanelCellController::SetData(int challenge_index, const Level& challengeInfo, const ChallengeData& data,
                                           bool isPreviousLevelCleared, int levelRequired) {
  index = challenge_index;
  SetText(txtName, FormatComposite("{0}", challenge_index + 1));
  SetShown(failedContainer, false);
  SetShown(clearedContainer, false);
  SetShown(unlockedContainer, false);
  SetShown(notUnlockedContainer, false);

  bool playable = true;
  // The level gate is tested before the previous clear, so a row that fails both still names the
  // level to reach.
  if (DataManager::Instance().CurrentLevelId < levelRequired) {
    SetShown(notUnlockedContainer, true);
    SetText(txtRequireLv, LocalisedFormat("UI/Require level X", levelRequired));
    playable = false;
  } else if (!isPreviousLevelCleared) {
    SetShown(notUnlockedContainer, true);
    SetText(txtRequireLv, "");
    playable = false;
  } else if (data.moveUsed <= 0) {
    // With moveUsed at zero or below the challenge counts as not won, and playedForFirstTime alone
    // picks between the failed and the unlocked face.
    SetShown(data.playedForFirstTime ? failedContainer : unlockedContainer, true);
  } else {
    SetShown(clearedContainer, true);
    // A maximum of 20 with 19 used leaves 1 and takes the singular term; 18 used leaves 2 and
    // takes the plural.
    const int moves_left = challengeInfo.maximumMove - data.moveUsed;
    SetText(txtMoveLeft, LocalisedFormat(moves_left < 2 ? "UI/move left X" : "UI/moves left X", moves_left));
  }
  if (Button* play = buttonPlay.get()) play->gameObject()->SetActive(playable);

  const std::string reward = "+" + std::to_string(gameInformation ? gameInformation->challengeGoldRewardPerLevel : 0);
  SetText(txtGoldReward, reward);
  SetText(txtGoldReward2, reward);
}

void ChallengePanelCellController::OnPlayClicked() {
  // Called through a copy, so the running function stays alive if the handler assigns a new
  // onPlayClicked to this row.
  std::function<void(ChallengePanelCellController*)> play = onPlayClicked;
  if (play) play(this);
}

}  // namespace gridlot
