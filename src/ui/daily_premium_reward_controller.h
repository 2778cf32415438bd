#pragma once
// The daily reward: once a day the session opens it at a level start. Receive and closing it
// (the back key) both take the reward: a hint, a destroy-car and 50 coins fly from the Receive
// button, the popup closes 0.1 s later, and when the hint lands the items and coins are added,
// the session spends the day (on_received) and the record is saved in one go. A press while the
// icons fly is ignored. Made, it puts itself in use as the game's DailyRewardPopup unless another
// is in use.
//
// The day is spent only with the grant: a game stopped while the popup is open or the icons fly
// offers the reward again at its next start, instead of losing it.
#include <functional>

#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "ui/popup_base_controller.h"
#include "ui/reward_flights.h"
#include "ui/reward_popups.h"

namespace gridlot {

class DailyPremiumRewardController : public PopupBaseController, public DailyRewardPopup {
 public:
  static constexpr int kGold = 50;
  static constexpr int kHints = 1;
  static constexpr int kDestroyCars = 1;
  static constexpr float kCloseDelaySeconds = 0.1f;                 // scaled seconds from Receive to the close
  static constexpr const char* kLocation = "daily_premium_reward";  // the earned events' "location"

  Ref<Button> btnReceive;
  RewardFlights flights;

  void Show(std::function<void()> on_received) override;
  using PopupBaseController::Show;
  void OnReceiveClicked();
  void OnCloseClicked() override;  // the close button and the back key receive too

  bool isShowingAnimation() const { return isShowingAnimation_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Grant();

  std::function<void()> onReceived_;
  bool isShowingAnimation_ = false;
  bool received_ = true;  // the reward of the current opening is taken (or none is open)
};

}  // namespace gridlot
