/*
 * Shows a reward and takes it at most once per showing. The Show overloads chain: the request form
 * passes to the item and coin form, which stores the amounts and callbacks and then calls the text
 * form, where the once-only flags are reset and the panel opens. OnOkayClicked is the common end
 * of Okay, Close and the double button: it starts the flights, waits, runs the caller's payout
 * with a save, and hides. A granted video first doubles the stored amounts and then joins that
 * same path.
 */
#include "ui/popup_reward_controller.h"

#include <string>
#include <utility>

#include "app/application_controller.h"
#include "app/zr_mobile_ads_manager.h"
#include "content/game_information.h"
#include "content/help_item_info.h"
#include "platform/engine/game_object.h"
#include "platform/engine/invoke.h"
#include "platform/engine/keep_one_instance.h"
#include "platform/ui/rect_transform.h"
#include "progress/data_manager.h"
#include "ui/localised_text.h"
#include "ui/press_back_key_controller.h"
#include "ui/ui_audio.h"

namespace gridlot {

namespace {

// A missing widget gives null, which is passed on to the flights as the start position.
RectTransform* RectOf(const Component* widget) {
  return widget ? widget->gameObject()->GetComponent<RectTransform>() : nullptr;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* target = object.get()) target->SetActive(shown);
}

// For a Ref<GameObject> the plain overload above wins; this one serves widgets and switches the
// object that holds them.
template <class Widget>
void SetShown(const Ref<Widget>& widget, bool shown) {
  if (Widget* target = widget.get()) target->gameObject()->SetActive(shown);
}

// Runs a caller's action that changed the record, then makes the change durable.
void RunAndSave(const std::function<void()>& action) {
  // With no action there is nothing new to store, so the save is skipped too.
  if (!action) return;
  action();
  (void)DataManager::SaveProgress();
}

}  // namespace

PopupRewardController* PopupRewardController::instance_ = nullptr;

PopupRewardController* PopupRewardController::Instance() { return instance_; }

void PopupRewardController::Awake() {
  backButtonHandle = false;  // Show pushes its own entry, so the back key runs Okay
  // The order of the test matters: the popup offers itself as RewardPopup only when
  // KeepOneInstance has accepted it.
  if (KeepOneInstance(this, instance_, registered_) && !RewardPopup::IsUsed()) RewardPopup::Use(this);
}

void PopupRewardController::OnDestroy() {
  // A duplicate leaves here and touches neither the shared pointer nor the RewardPopup in use.
  if (instance_ != this) return;
  instance_ = nullptr;
  if (&RewardPopup::Instance() == this) RewardPopup::Use(nullptr);
}

void PopupRewardController::SetOkayInteractable(bool interactable) {
  if (Button* button = btnOkay.get()) button->interactable = interactable;
}

void PopupRewardController::Show(Request request, std::function<void()> on_okay, std::function<void()> on_x2) {
  Show(request.quantity, request.itemType, request.coin, std::move(on_okay), request.showDoubleReward,
       std::move(on_x2));
}

// Amounts and callbacks are stored before the text overload opens the panel. With quantity 0 and
// coin 50, only the coin row shows; with quantity 2 and coin 0, only the item row, reading "+ 2".
void PopupRewardController::Show(int quantity, HelpItemType itemType, int coin, std::function<void()> okay,
                                 bool showDoubleReward, std::function<void()> onX2Clicked) {
  SetOkayInteractable(true);
  quantity_ = quantity;
  helpItem_ = itemType;
  coin_ = coin;
  onX2Clicked_ = std::move(onX2Clicked);
  if (okay) onOkayClicked = std::move(okay);  // none given: the earlier one stays

  SetShown(coinReward, coin > 0);
  if (coin > 0) {
    if (Text* text = coinRewardText.get()) text->text = std::to_string(coin);
  }
  const HelpItemInfo* info = gameInformation ? gameInformation->FindHelpItemInfo(itemType) : nullptr;
  Show(quantity, info ? info->sprite : std::string(), Localised(kTitleTerm), Localised(kOkayTerm), showDoubleReward,
       true);
  ApplicationController::Instance()->LogEvent("double_reward_screen");
}

void PopupRewardController::Show(int quantity, const std::string& icon, const std::string& title,
                                 const std::string& btnOkayText, bool showDoubleReward, bool hideOnClickOkay) {
  // Both flags must be cleared for each showing; a taken_ left true would make OnOkayClicked
  // return at once.
  taken_ = false;
  videoRequested_ = false;
  if (PressBackKeyController* back_key = PressBackKeyController::instance()) {
    back_key->RegisterNewCallback(CloseClickedCallback());
  }
  PopupBaseController::Show(nullptr);
  UiAudio::Play(UiSound::Finish);
  SetOkayInteractable(true);
  if (Text* text = txtOkay.get()) text->text = btnOkayText;
  if (Text* text = txtTitle.get()) text->text = title;
  hideOnClickOkay_ = hideOnClickOkay;

  SetShown(defaultReward, quantity > 0);
  if (quantity > 0) {
    if (Text* text = txtDescription.get()) text->text = "+ " + std::to_string(quantity);
    if (Image* image = imgIcon.get()) image->sprite = icon;
  }
  // Okay stands alone; with the double offer it gives way to the video button and Close.
  SetShown(btnOkay, !showDoubleReward);
  SetShown(btnDoubleReward, showDoubleReward);
  SetShown(btnClose, showDoubleReward);
}

// Coins decide the placement even when items come with them: 50 coins and 1 item give
// "challenge_coin_earned".
std::string PopupRewardController::DoublePlacement() const {
  return coin_ > 0 ? "challenge_coin_earned" : "double_reward";
}

void PopupRewardController::OnDoubleRewardClicked() {
  if (taken_ || videoRequested_) return;
  ZrMobileAdsManager* ads = ZrMobileAdsManager::Instance();
  const bool ready = ads && ads->IsRewardedVideoReady();
  if (!ready) {
    OnOkayClicked();
    return;
  }
  UiAudio::PlayButtonSound();
  // Only the next showing clears this flag, so one showing asks for at most one video. Close still
  // works meanwhile.
  videoRequested_ = true;
  Ref<PopupRewardController> self = this;
  ads->ShowRewardedVideo(
      [self] {
        if (PopupRewardController* popup = self.get()) popup->OnDoubleRewardGranted();
      },
      DoublePlacement());
}

void PopupRewardController::OnDoubleRewardGranted() {
  if (taken_ || !IsShowing()) return;  // taken as it was meanwhile: no second payout
  // Doubling comes before OnOkayClicked so that the flights use the new amounts: 3 items and 50
  // coins fly as 6 and 100. onX2Clicked_ runs now, onOkayClicked after the delay.
  quantity_ *= 2;
  coin_ *= 2;
  RunAndSave(onX2Clicked_);
  OnOkayClicked();
}

void PopupRewardController::OnOkayClicked() {
  if (taken_) return;
  // Set before the delayed call is scheduled, so a further press during the 1.5 seconds finds it
  // true and returns.
  taken_ = true;
  SetOkayInteractable(false);
  UiAudio::PlayButtonSound();
  flights.Items(helpItem_, quantity_, RectOf(imgIcon.get()), nullptr);
  if (coin_ > 0) flights.Coins(coin_, RectOf(iconCoin.get()), nullptr);

  Ref<PopupRewardController> self = this;
  Invoke(
      this,
      [self] {
        PopupRewardController* popup = self.get();
        if (!popup) return;
        // The payout runs before the hideOnClickOkay_ test, so a popup that stays open still pays.
        RunAndSave(popup->onOkayClicked);
        if (!popup->hideOnClickOkay_) return;
        popup->Hide(
            [self] {
              PopupRewardController* hidden = self.get();
              if (!hidden) return;
              // Emptied before it is called, so the closing callback cannot run twice.
              std::function<void()> closed = std::exchange(hidden->onPopupRewardClosed, nullptr);
              hidden->onOkayClicked = nullptr;
              if (closed) closed();
            },
            false);
      },
      kOkayDelaySeconds);
}

void PopupRewardController::OnCloseClicked() { OnOkayClicked(); }

// Removes the back key entry that Show registered. onFinished runs before the callbacks are
// cleared, because the one from OnOkayClicked still reads onPopupRewardClosed; a Hide from
// elsewhere drops that callback without running it.
void PopupRewardController::Hide(std::function<void()> onFinished, bool /*hideImeadiately*/) {
  if (PressBackKeyController* back_key = PressBackKeyController::instance()) {
    back_key->RemoveCurrentCallback(CloseClickedCallback());
  }
  Ref<PopupRewardController> self = this;
  PopupBaseController::Hide(
      [self, onFinished = std::move(onFinished)] {
        if (onFinished) onFinished();
        if (PopupRewardController* popup = self.get()) {
          popup->onPopupRewardClosed = nullptr;
          popup->onOkayClicked = nullptr;
        }
      },
      false);  // always animated
}

}  // namespace gridlot
