#pragma once
// The shared reward popup: "+N" with the item's icon and the coins, either an Okay button or,
// with the double offer, a video button that doubles the reward and a Close button that takes
// it as it is. One instance for the whole run (kept across scene changes); made, it puts itself in
// use as the game's RewardPopup unless another is in use.
//
// The popup adds nothing to the stock itself: the caller's onOkayClicked (and onX2Clicked after
// a doubling video) do, and the popup saves the record right after each of them. Taking the
// reward (Okay, Close, the back key, or the doubling video's reward) lets the icons fly and, 1.5 s
// later, runs onOkayClicked and hides. It happens once per showing: a second press, the back key
// during the delay or a late video reward do not pay again.
//
// Without a rewarded video ready the double button takes the reward as Okay does.
#include <functional>
#include <string>

#include "content/help_item_type.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/popup_base_controller.h"
#include "ui/reward_flights.h"
#include "ui/reward_popups.h"

namespace gridlot {

class GameInformation;

class PopupRewardController : public PopupBaseController, public RewardPopup {
 public:
  static constexpr float kOkayDelaySeconds = 1.5f;  // scaled seconds from Okay to the payout
  static constexpr const char* kTitleTerm = "UI/You've got";
  static constexpr const char* kOkayTerm = "UI/Ok";

  std::function<void()> onPopupRewardClosed;  // once, when the popup has hidden after Okay
  std::function<void()> onOkayClicked;

  Ref<GameObject> defaultReward;  // the item row
  Ref<Image> imgIcon;
  Ref<Text> txtDescription;
  Ref<GameObject> coinReward;  // the coin row
  Ref<Image> iconCoin;
  Ref<Text> coinRewardText;
  Ref<Text> txtTitle;
  Ref<Button> btnOkay;
  Ref<Button> btnClose;
  Ref<Button> btnDoubleReward;
  Ref<Text> txtOkay;

  const GameInformation* gameInformation = nullptr;  // the items' icons
  RewardFlights flights;

  // The instance in use, or null when none was made.
  static PopupRewardController* Instance();

  void Show(int quantity, HelpItemType itemType, int coin, std::function<void()> onOkayClicked, bool showDoubleReward,
            std::function<void()> onX2Clicked);
  void Show(int quantity, const std::string& icon, const std::string& title, const std::string& btnOkayText,
            bool showDoubleReward, bool hideOnClickOkay);
  using PopupBaseController::Show;

  void OnDoubleRewardClicked();
  void OnOkayClicked();
  void OnCloseClicked() override;  // Close and the back key take the reward as Okay does
  void Hide(std::function<void()> onFinished, bool hideImeadiately) override;

  // RewardPopup: what the session and the win popup call.
  void Show(Request request, std::function<void()> on_okay, std::function<void()> on_x2) override;
  bool IsShown() const override { return IsShowing(); }

  int quantity() const { return quantity_; }
  int coin() const { return coin_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetOkayInteractable(bool interactable);
  void OnDoubleRewardGranted();
  std::string DoublePlacement() const;

  static PopupRewardController* instance_;
  bool registered_ = false;

  std::function<void()> onX2Clicked_;
  int quantity_ = 0;
  HelpItemType helpItem_ = HelpItemType::DestroyCar;
  int coin_ = 0;
  bool hideOnClickOkay_ = true;
  bool taken_ = false;           // Okay has run for this showing
  bool videoRequested_ = false;  // a doubling video was asked for in this showing
};

}  // namespace gridlot
