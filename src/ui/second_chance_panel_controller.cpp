/*
 * Runs the second-chance offer: a rewarded video leads to onVideoRewarded, while continuing or
 * closing leads to onContinueClicked, and both ways hide the panel. ShowOffer must open each
 * offer, because it rearms rewardGranted_.
 */
#include "ui/second_chance_panel_controller.h"

#include "app/zr_mobile_ads_manager.h"
#include "platform/engine/object.h"
#include "ui/play_session_calls.h"

namespace gridlot {

bool SecondChancePanelController::InChallengeMode() { return PlayedGameMode() != GameMode::NormalLevel; }

void SecondChancePanelController::ShowOffer() {
  rewardGranted_ = false;
  Show(nullptr);
}

void SecondChancePanelController::OnWatchVideoClicked() {
  // The video may end after the panel is gone, so the callback checks a Ref.
  Ref<SecondChancePanelController> panel = this;
  ZrMobileAdsManager::Instance()->ShowRewardedVideo([panel] {
    if (SecondChancePanelController* target = panel.get()) target->OnVideoReward();
  }, RewardedPlacement());
}

void SecondChancePanelController::OnVideoReward() {
  // One second chance per offer, however often the video button was pressed.
  if (rewardGranted_) return;
  rewardGranted_ = true;
  // Calling a copy keeps the running function alive if the hook replaces onVideoRewarded.
  std::function<void()> reward = onVideoRewarded;
  if (reward) reward();
  Hide(nullptr, false);
}

void SecondChancePanelController::OnContinueClicked() {
  std::function<void()> giveUp = onContinueClicked;
  if (giveUp) giveUp();
  Hide(nullptr, false);
}

void SecondChancePanelController::OnCloseClicked() { OnContinueClicked(); }

}  // namespace gridlot
