/*
 * Runs one daily reward offer from opening to payout. Show arms the offer, a receive or close
 * press starts the icon flights and a delayed close, and the landing hint calls Grant, which
 * changes the record. received_ and isShowingAnimation_ together let one offer pay once.
 */
#include "ui/daily_premium_reward_controller.h"

#include <string>
#include <utility>

#include "app/application_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/invoke.h"
#include "platform/ui/rect_transform.h"
#include "progress/data_manager.h"

namespace gridlot {

void DailyPremiumRewardController::Awake() {
  // The first popup made takes the role; a later one leaves it in place.
  if (!DailyRewardPopup::IsUsed()) DailyRewardPopup::Use(this);
}

void DailyPremiumRewardController::OnDestroy() {
  // Withdrawn only if this object holds the role, so destroying a spare popup does not unseat the
  // active one.
  if (&DailyRewardPopup::Instance() == this) DailyRewardPopup::Use(nullptr);
}

void DailyPremiumRewardController::Show(std::function<void()> on_received) {
  // A second call while an offer is open is dropped together with its callback.
  if (!received_) return;  // this day's offer is open already
  received_ = false;
  onReceived_ = std::move(on_received);
  PopupBaseController::Show(nullptr);
}

void DailyPremiumRewardController::OnCloseClicked() { OnReceiveClicked(); }

void DailyPremiumRewardController::OnReceiveClicked() {
  // Covers a second press during the flights and a press after the grant.
  if (isShowingAnimation_ || received_) return;
  isShowingAnimation_ = true;
  RectTransform* from = btnReceive ? btnReceive->gameObject()->GetComponent<RectTransform>() : nullptr;
  Ref<DailyPremiumRewardController> self = this;
  // The grant rides on the hint's flight; the two others only show what is given.
  flights.Items(HelpItemType::Hint, kHints, from, [self] {
    if (DailyPremiumRewardController* popup = self.get()) popup->Grant();
  });
  flights.Items(HelpItemType::DestroyCar, kDestroyCars, from, nullptr);
  flights.Coins(kGold, from, nullptr);
  Invoke(
      this,
      [self] {
        // The base version is named outright, because the override would lead back to
        // OnReceiveClicked, whose guard returns at once and would leave the popup open.
        if (DailyPremiumRewardController* popup = self.get()) popup->PopupBaseController::OnCloseClicked();
      },
      kCloseDelaySeconds);
}

void DailyPremiumRewardController::Grant() {
  if (received_) return;
  received_ = true;
  DataManager& record = DataManager::Instance();
  record.coin += kGold;
  record.hintItemCount += kHints;
  record.destroyCarItemCount += kDestroyCars;
  isShowingAnimation_ = false;
  // The callback is moved out before it is called, so it cannot run twice. It runs ahead of
  // SaveProgress so that the save includes what it changes.
  if (std::function<void()> spend_day = std::exchange(onReceived_, nullptr)) spend_day();
  (void)DataManager::SaveProgress();
  const int64_t level = record.CurrentLevelId;
  ApplicationController* application = ApplicationController::Instance();
  application->LogEvent("hint_earned", AnalyticsParameters{{"quantity", int64_t{kHints}},
                                                           {"location", std::string(kLocation)},
                                                           {"level", level}});
  application->LogEvent("destroycar_earned", AnalyticsParameters{{"quantity", int64_t{kDestroyCars}},
                                                                 {"location", std::string(kLocation)},
                                                                 {"level", level}});
  application->LogEvent("gold_earned", AnalyticsParameters{{"quantity", int64_t{kGold}},
                                                           {"location", std::string(kLocation)},
                                                           {"level", level}});
}

}  // namespace gridlot
