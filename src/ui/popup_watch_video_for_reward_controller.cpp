/*
 * Offers a power-up for a rewarded video and pays it into the stock. Show stores the type and
 * quantity that the icon, the ad placement, the payout and the analytics all read later. When the
 * reward arrives, the stock is raised and saved first; the icon's flight comes after and its
 * callback closes the popup.
 */
#include "ui/popup_watch_video_for_reward_controller.h"

#include <string>

#include "app/application_controller.h"
#include "app/zr_mobile_ads_manager.h"
#include "content/game_information.h"
#include "content/help_item_info.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "progress/data_manager.h"
#include "ui/play_session_calls.h"

namespace gridlot {

namespace {

// Every type other than Hint becomes "destroycar", matching the else branch of the payout.
std::string LowerName(HelpItemType type) { return type == HelpItemType::Hint ? "hint" : "destroycar"; }

}  // namespace

// Hint gives "out_of_hint", DestroyCar "out_of_destroycar".
std::string PopupWatchVideoForRewardController::Placement(HelpItemType type) { return "out_of_" + LowerName(type); }

void PopupWatchVideoForRewardController::Awake() {
  if (!PowerUpVideoOffer::IsUsed()) PowerUpVideoOffer::Use(this);
}

void PopupWatchVideoForRewardController::OnDestroy() {
  // Gives up the role only if this popup holds it, so another offer in use stays in place.
  if (&PowerUpVideoOffer::Instance() == this) PowerUpVideoOffer::Use(nullptr);
}

void PopupWatchVideoForRewardController::Show(int quantity, HelpItemType helpItemType) {
  PopupBaseController::Show(nullptr);
  quantity_ = quantity;
  helpItemType_ = helpItemType;
  // Opens the way for one reward in this showing; left true, it would block the next payout.
  rewarded_ = false;
  Refresh();
  ApplicationController::Instance()->LogEvent("out_of_" + LowerName(helpItemType) + "_screen");
}

void PopupWatchVideoForRewardController::Refresh() {
  if (Text* text = txtQuantity.get()) text->text = "x" + std::to_string(quantity_);
  const HelpItemInfo* info = gameInformation ? gameInformation->FindHelpItemInfo(helpItemType_) : nullptr;
  if (Image* image = imgIcon.get()) image->sprite = info ? info->sprite : std::string();
}

void PopupWatchVideoForRewardController::OnWatchVideoClicked() {
  ZrMobileAdsManager* ads = ZrMobileAdsManager::Instance();
  if (!ads) return;
  Ref<PopupWatchVideoForRewardController> self = this;
  ads->ShowRewardedVideo(
      [self] {
        if (PopupWatchVideoForRewardController* popup = self.get()) popup->OnVideoRewarded();
      },
      Placement(helpItemType_));
}

void PopupWatchVideoForRewardController::OnVideoRewarded() {
  // A reward that comes after the popup was closed, or a second one for the same opening, adds
  // nothing.
  if (rewarded_ || !IsShowing()) return;
  rewarded_ = true;
  DataManager& record = DataManager::Instance();
  if (helpItemType_ == HelpItemType::Hint) {
    record.hintItemCount += quantity_;
  } else {
    record.destroyCarItemCount += quantity_;
  }
  (void)DataManager::SaveProgress();
  Ref<PopupWatchVideoForRewardController> self = this;
  RectTransform* from = imgIcon ? imgIcon->gameObject()->GetComponent<RectTransform>() : nullptr;
  // Closing waits for the flight's callback, while the stock is already saved, so an interrupted
  // flight loses no items.
  flights.Items(helpItemType_, quantity_, from, [self] {
    if (PopupWatchVideoForRewardController* popup = self.get()) popup->OnCloseClicked();
  });
  // Any mode but NormalLevel counts as a challenge, which switches both the location text and the
  // source of the level number.
  const bool challenge = PlayedGameMode() != GameMode::NormalLevel;
  ApplicationController::Instance()->LogEvent(
      helpItemType_ == HelpItemType::Hint ? "hint_earned" : "destroycar_earned",
      AnalyticsParameters{
          {"quantity", int64_t{quantity_}},
          {"location", std::string(challenge ? "out_of_help_item_challenge" : "out_of_help_item_normal")},
          {"level", int64_t{challenge ? PlayedChallengeId() : DataManager::Instance().CurrentLevelId}}});
}

}  // namespace gridlot
