/*
 * Offers a rewarded video and, when its reward arrives, adds one heart, saves and closes. Show
 * resets the guard that limits each opening to one reward.
 */
#include "ui/popup_watch_video_for_heart_controller.h"

#include <string>

#include "app/application_controller.h"
#include "app/zr_mobile_ads_manager.h"
#include "progress/data_manager.h"
#include "progress/record_counts.h"

namespace gridlot {

void PopupWatchVideoForHeartController::Show(int quantity) {
  rewardGranted_ = false;
  PopupBaseController::Show(nullptr);
  quantity_ = quantity;
  Refresh();
  ApplicationController::Instance()->LogEvent("out_of_heart_screen");
}

void PopupWatchVideoForHeartController::Refresh() {
  if (Text* text = txtQuantity.get()) text->text = "x" + std::to_string(quantity_);
}

void PopupWatchVideoForHeartController::OnWatchVideoClicked() {
  Ref<PopupWatchVideoForHeartController> popup = this;
  // The callback holds a Ref and checks it, since the popup may be gone when the video ends.
  ZrMobileAdsManager::Instance()->ShowRewardedVideo(
      [popup] {
        if (PopupWatchVideoForHeartController* target = popup.get()) target->OnVideoRewarded();
      },
      kPlacement);
}

void PopupWatchVideoForHeartController::OnVideoRewarded() {
  // Several presses can leave several callbacks; the first sets the flag and later ones return.
  if (rewardGranted_) return;
  rewardGranted_ = true;
  EnergyData& hearts = DataManager::Instance().energyData;
  // The gain is a fixed 1; quantity_ only feeds the label.
  hearts.energy = AddToCount(hearts.energy, 1);  // no cap at the maximum
  (void)DataManager::SaveProgress();             // a heart paid for with a video is not lost to a crash
  OnCloseClicked();
}

}  // namespace gridlot
