/*
 * Shows a reward, waits for the popup to be fully open, then has coins fly and closes when they
 * land. The steps are chained by callbacks that may outlast the popup, so they hold a Ref and test
 * it. closed_ is reset at each opening and lets a single close through.
 */
#include "ui/popup_challenge_win_controller.h"

#include <string>

#include "content/game_information.h"
#include "platform/engine/game_object.h"

namespace gridlot {

void PopupChallengeWinController::Show() {
  ShowReward(gameInformation ? gameInformation->challengeGoldRewardPerLevel : 0);
}

void PopupChallengeWinController::Show(int gold, std::function<void()> closed) {
  // Stored before the popup opens, because the base fires it when the hide ends.
  onClosed = std::move(closed);
  ShowReward(gold);
}

void PopupChallengeWinController::Awake() { ChallengeWinPopup::Use(this); }

void PopupChallengeWinController::OnDestroy() {
  if (&ChallengeWinPopup::Instance() == this) ChallengeWinPopup::Use(nullptr);
}

void PopupChallengeWinController::ShowReward(int reward) {
  if (Text* text = txtGold.get()) text->text = "+" + std::to_string(reward);
  closed_ = false;
  Ref<PopupChallengeWinController> self = this;
  PopupBaseController::Show([self, reward] {
    if (self) self->FlyAndClose(reward);
  });
}

void PopupChallengeWinController::FlyAndClose(int reward) {
  Ref<PopupChallengeWinController> self = this;
  auto landed = [self] {
    if (self) self->OnCloseClicked();
  };
  RectTransform* from = imgGold ? imgGold->gameObject()->GetComponent<RectTransform>() : nullptr;
  // Without an effect, a start point or a positive reward there is nothing to fly, so the popup
  // closes at once.
  if (flyCoins && from && reward > 0) {
    flyCoins(reward, from, landed);
  } else {
    landed();
  }
}

void PopupChallengeWinController::OnCloseClicked() {
  if (closed_) return;
  // Set before the base call, so a landing during the hide animation cannot start a second close.
  closed_ = true;
  PopupBaseController::OnCloseClicked();
}

}  // namespace gridlot
