/*
 * Fills the chest bar after a normal win, pays out the star chest once the bar is full and hands
 * over to the after-win flow. Show starts StarRoutine, which waits for two tweens and, on a full
 * bar, for ChestOpening; a challenge win goes straight to NextOnClick instead. The routine and the
 * player's input meet in NextOnClick, where movedOn_ lets the first one through. The star total
 * lives in DataManager: the count tween adds the win's stars, the routine then compares the total
 * with the target, and GrantChest resets it.
 */
#include "ui/popup_win_controller.h"

#include <algorithm>
#include <random>
#include <string>

#include "app/application_controller.h"
#include "content/game_information.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "platform/services/log.h"
#include "progress/data_manager.h"
#include "progress/mission_progress.h"
#include "ui/play_session_calls.h"
#include "ui/reward_popups.h"
#include "progress/record_counts.h"

namespace gridlot {

namespace {

constexpr float kSingleItemChance = 0.7f;  // otherwise two
constexpr float kDestroyCarChance = 0.6f;  // otherwise a hint
// At 0 the coin addition in GrantChest leaves the balance as it was, so the chest pays in items
// alone.
constexpr int kChestCoinReward = 0;

// A count past the target (a record kept from when the chest needed more stars) shows as a full
// bar's count: the chest opens all the same.
std::string Progress(int stars, int target) {
  return std::to_string(std::min(stars, target)) + "/" + std::to_string(target);
}

// Adds the chest's item to the stock, resets the chest progress and reports the earning.
void GrantChest(int quantity, HelpItemType item, int coin, const Ref<GameObject>& chest) {
  DataManager& record = DataManager::Instance();
  if (item == HelpItemType::DestroyCar) {
    record.destroyCarItemCount += quantity;
  } else {
    record.hintItemCount += quantity;
  }
  // Set to zero, not reduced by the target: with 23 stars on a chest of 20, the 3 spare stars do
  // not carry over.
  record.countStarForReward = 0;
  if (GameObject* chestObject = chest.get()) chestObject->SetActive(false);
  record.coin += coin;
  const bool challenge = PlayedGameMode() != GameMode::NormalLevel;
  const int level = challenge ? PlayedChallengeId() : record.CurrentLevelId;
  ApplicationController::Instance()->LogEvent(
      item == HelpItemType::DestroyCar ? "destroycar_earned" : "hint_earned",
      AnalyticsParameters{{"quantity", int64_t{quantity}},
                          {"location", std::string(challenge ? "challenge" : "normal")},
                          {"level", int64_t{level}}});
}

}  // namespace

float PopupWinController::Random01() {
  if (randomValue) return randomValue();
  // Seeded on the first call that finds no randomValue hook, then shared by all later draws of the
  // run.
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator);
}

void PopupWinController::SetNextInteractable(bool interactable) {
  if (Button* button = nextButton.get()) button->interactable = interactable;
}

void PopupWinController::Show() {
  // Both flags still hold the last win's state; with movedOn_ left true, NextOnClick would return
  // at once and the popup could not move on.
  movedOn_ = false;
  chestOpening_ = false;
  PopupBaseController::Show(nullptr);
  didWatchVideo = false;
  SetNextInteractable(true);
  const bool normal = PlayedGameMode() == GameMode::NormalLevel;
  if (GameObject* panel = starPanel.get()) panel->SetActive(normal);
  if (normal) {
    const PlaySessionCalls* session = PlaySessionCalls::Instance();
    const int star = session ? session->star() : 0;
    starRoutine_ = StartRoutine(StarRoutine(star));
  } else {
    NextOnClick(false);  // a challenge win goes straight on
  }
  if (normal) MissionProgress::Instance().AddValueToMission(MissionType::ClearNormal, 1);
}

void PopupWinController::NextOnClick(bool hideImeadiately) {
  if (movedOn_) return;  // the after-win flow advances the level: once per win
  movedOn_ = true;
  // StarRoutine itself calls NextOnClick as its last step, so stopping it here cuts off no work of
  // its own.
  StopRoutine(starRoutine_);
  if (TaskDoWhenUserClickNextLevel) {
    // The argument is showInterstitial: a player who watched the doubling video gets false.
    TaskDoWhenUserClickNextLevel(!didWatchVideo);
  } else {
    Log::Warning("PopupWinController: no after-win flow to run");
  }
  Hide(nullptr, hideImeadiately);
}

void PopupWinController::OnCloseClicked() {
  // Moving on now would stop the star routine while it waits for the chest.
  if (chestOpening_) return;
  NextOnClick(false);
}

Routine PopupWinController::StarRoutine(int star) {
  if (GameObject* chestObject = chest.get()) chestObject->SetActive(true);
  if (AnimationController* animation = chestAnimation.get()) animation->Play(kChestIdleClip);
  if (Text* text = starText.get()) text->text = std::to_string(star);

  DataManager& record = DataManager::Instance();
  // Read before numberOfChestReceived goes up, so the whole routine measures against the chest
  // being filled, not the next one.
  const int target = gameInformation ? gameInformation->ChestStarCount(record.numberOfChestReceived) : 0;
  const int before = record.countStarForReward;
  // This also keeps the divisions by target below from dividing by zero. No count tween runs on
  // this path, so the stars are added to the record directly.
  if (target <= 0) {
    Log::Error("PopupWinController: the catalogue has no chest star counts; the stars are kept without a bar");
    record.countStarForReward = AddToCount(record.countStarForReward, star);
    co_await WaitForSeconds{kMoveOnDelaySeconds};
    NextOnClick(false);
    co_return;
  }

  Slider* bar = scoreBar.get();
  if (bar) bar->SetValue(static_cast<float>(before) / static_cast<float>(target));
  if (Text* text = scoreProgressText.get()) text->text = Progress(before, target);

  Ref<Text> progressText = scoreProgressText.get();
  // The record receives the stars when the count completes, not at the start. The callbacks hold a
  // Ref and look the text up on each step, since the widget may be gone by then.
  TweenHandle count = Tween::Count(before, before + star, kStarFillSeconds, [progressText, target](int stars) {
                        if (Text* text = progressText.get()) text->text = Progress(stars, target);
                      }).OnComplete([star] {
                        DataManager& saved = DataManager::Instance();
                        saved.countStarForReward = AddToCount(saved.countStarForReward, star);
                      });
  float end = static_cast<float>(before + star) / static_cast<float>(target);
  // With 18 stars before, 5 won and a target of 20, end is 23/20 = 1.15 and is cut to 1, while the
  // record still gets the full 23.
  if (end >= 1.0f) {
    end = 1.0f;
    SetNextInteractable(false);  // a chest is coming
  }
  TweenHandle fill;
  if (bar) {
    Ref<Slider> barRef = bar;
    fill = Tween::To([barRef] { return barRef ? barRef->value() : 0.0f; },
                     [barRef](float value) {
                       if (Slider* slider = barRef.get()) slider->SetValue(value);
                     },
                     end, kStarFillSeconds)
               .SetTarget(bar);
  }
  // The check below needs the count tween's completion to have stored the new total; waiting for
  // the fill as well lets the bar arrive first.
  co_await WaitWhile{[fill, count] { return fill.IsActive() || count.IsActive(); }};

  if (record.countStarForReward >= target) {
    record.numberOfChestReceived = AddToCount(record.numberOfChestReceived, 1);
    co_await ChestOpening();
    NextOnClick(false);
  } else {
    co_await WaitForSeconds{kMoveOnDelaySeconds};
    NextOnClick(false);
  }
}

Routine PopupWinController::ChestOpening() {
  chestOpening_ = true;
  // Two separate draws: with uniform values, two hints come up with a chance of 0.3 * 0.4 = 0.12.
  const int quantity = Random01() < kSingleItemChance ? 1 : 2;
  const HelpItemType item = Random01() < kDestroyCarChance ? HelpItemType::DestroyCar : HelpItemType::Hint;

  if (AnimationController* animation = chestAnimation.get()) animation->Play(kChestOpeningClip);
  co_await WaitForSeconds{chestOpeningSeconds};
  if (GameObject* chestObject = chest.get()) chestObject->SetActive(false);

  // The grant captures values and a Ref to the chest, not this popup, so it can still pay out if
  // the popup has gone.
  const Ref<GameObject> chestRef = chest;
  auto grant = [quantity, item, chestRef] { GrantChest(quantity, item, kChestCoinReward, chestRef); };
  Ref<PopupWinController> self = this;
  RewardPopup::Instance().Show({quantity, item, kChestCoinReward, true}, grant, [self, grant] {
    if (PopupWinController* popup = self.get()) popup->didWatchVideo = true;
    grant();  // the reward popup confirms afterwards, so the item is granted twice
  });
  // With the default reward popup, Show has already run the grant and IsShown is false, so there
  // is nothing to wait for.
  co_await WaitWhile{[] { return RewardPopup::Instance().IsShown(); }};
  SetNextInteractable(true);
  chestOpening_ = false;
}

}  // namespace gridlot
