/*
 * Keeps the session's missions, HUD switch, skins and popups in static memory, so calls from the
 * session have an effect that can be read back. The classes are independent except that ResetAll
 * clears them together. The skin record is built on first use from the database given to Use, and
 * the reward popup holds its callbacks until Okay, which Show presses itself unless the popup is
 * held.
 */
#include "session/meta_game_stubs.h"

#include <algorithm>
#include <utility>

#include "app/zr_mobile_ads_manager.h"
#include "content/game_information.h"
#include "content/product_database.h"
#include "platform/ui/canvas_group.h"

namespace gridlot::stand_in {

std::array<int, kMissionTypeCount> MissionData::values_{};
int MissionData::generationChecks_ = 0;
bool GameUIController::interactable_ = true;
int GameUIController::missionRedDotRefreshes_ = 0;
Ref<CanvasGroup> GameUIController::canvasGroup_;
const ProductDatabase* SkinStore::products_ = nullptr;
std::optional<StoreSaveData> SkinStore::record_;
bool PopupRewardController::shown_ = false;
std::vector<PopupRewardController::Request> PopupRewardController::requests_;
std::function<void()> PopupRewardController::onOkayClicked_;
std::function<void()> PopupRewardController::onX2Clicked_;
std::vector<PopupWatchVideoForRewardController::Request> PopupWatchVideoForRewardController::requests_;
int DailyPremiumRewardController::shows_ = 0;
int RateUsManager::checks_ = 0;

void MissionData::AddValueToMission(MissionType type, int value) {
  const int index = int(type);
  // Values outside the mission range are dropped here and read as 0 in ValueOf, so neither touches
  // memory beyond the array.
  if (index >= 0 && index < kMissionTypeCount) values_[size_t(index)] += value;
}

int MissionData::ValueOf(MissionType type) {
  const int index = int(type);
  return index >= 0 && index < kMissionTypeCount ? values_[size_t(index)] : 0;
}

void MissionData::Reset() {
  values_.fill(0);
  generationChecks_ = 0;
}

void GameUIController::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (CanvasGroup* group = canvasGroup_.get()) group->interactable = interactable;
}

void GameUIController::AttachCanvasGroup(CanvasGroup* group) {
  canvasGroup_ = group;
  // A group attached late takes over the remembered state, so a lock set before the HUD existed
  // still applies.
  if (group) group->interactable = interactable_;
}

void GameUIController::Reset() {
  onRefreshMissionRedDot = nullptr;
  interactable_ = true;
  missionRedDotRefreshes_ = 0;
  canvasGroup_ = nullptr;
}

namespace {

// The first skin marked as default wins; with none marked the first in the list is used, and an
// empty list gives null.
template <class Skin>
const Skin* DefaultOrFirst(const std::vector<const Skin*>& skins) {
  for (const Skin* skin : skins) {
    if (skin->IsDefault) return skin;
  }
  return skins.empty() ? nullptr : skins.front();
}

}  // namespace

const CarSkinProduct* SkinSelection::SelectedCarSkin(const ProductDatabase& products) {
  return DefaultOrFirst(products.CarSkins());
}

const EnvironmentSkinProduct* SkinSelection::SelectedEnvironmentSkin(const ProductDatabase& products) {
  return DefaultOrFirst(products.EnvironmentSkins());
}

void SkinStore::Use(const ProductDatabase* products) {
  products_ = products;
  // Drops a record built from the earlier database; the next Record call builds a new one.
  record_.reset();
}

StoreSaveData& SkinStore::Record() {
  if (!record_) {
    record_.emplace();
    if (products_) {
      for (const auto& product : products_->products) {
        if (!product->IsDefault) continue;
        record_->UnlockProduct(product->ID);
        // A default skin counts as already looked at, so it must not make HasNotSelectedProduct
        // true.
        std::erase(record_->notSelectedProductIds, product->ID);
        if (product->Type == StoreProductType::CharacterSkin) {
          record_->selectedCharacterSkinId = product->ID;
        } else {
          record_->selectedEnvironmentSkinId = product->ID;
        }
      }
    }
  }
  return *record_;
}

int SkinStore::GetCurrentSkinPrice(const GameInformation& information) {
  const std::vector<int>& prices = information.skinPrices;
  if (prices.empty()) return 0;
  const int owned = int(Record().unlockedProductsIds.size());
  // With prices 100, 200 and 300, two owned skins give index 1 and 200; none owned is raised to
  // index 0, and seven owned stay at index 2. The empty list is handled above because the clamp
  // needs an upper bound of at least 0.
  const int index = std::clamp(owned - 1, 0, int(prices.size()) - 1);
  return prices[size_t(index)];
}

bool SkinStore::HasLockedPieceBuiltCarSkin() {
  if (!products_) return false;
  for (const CarSkinProduct* skin : products_->PieceBuiltCarSkins()) {
    if (!Record().IsProductUnlocked(skin->ID)) return true;
  }
  return false;
}

void SkinStore::Reset() {
  products_ = nullptr;
  record_.reset();
}

void PopupRewardController::Show(Request request, std::function<void()> onOkayClicked,
                                 std::function<void()> onX2Clicked) {
  requests_.push_back(request);
  shown_ = true;
  if (onOkayClicked) onOkayClicked_ = std::move(onOkayClicked);  // as the popup: an absent one keeps the last
  onX2Clicked_ = std::move(onX2Clicked);
  // When not held, the Okay action runs inside Show, before it returns to the caller.
  if (!holdForPlayer) OnOkayClicked();
}

void PopupRewardController::OnOkayClicked() {
  if (!shown_) return;
  shown_ = false;
  // The callbacks are taken out and cleared before the action runs, so an action that calls Show
  // again doesn't have its new callbacks wiped.
  std::function<void()> action = std::exchange(onOkayClicked_, nullptr);
  onX2Clicked_ = nullptr;
  if (action) action();
}

void PopupRewardController::OnDoubleRewardClicked() {
  if (!shown_) return;
  ZrMobileAdsManager::Instance()->ShowRewardedVideo(
      [] {
        // Tested again because the popup may have been closed between the request and the reward.
        if (!shown_) return;
        if (!requests_.empty()) {
          requests_.back().quantity *= 2;
          requests_.back().coin *= 2;
        }
        // Runs from a copy, since the callback may close the popup and so clear onX2Clicked_ while
        // it is still executing.
        std::function<void()> doubled = onX2Clicked_;
        if (doubled) doubled();
        OnOkayClicked();
      },
      requests_.empty() || requests_.back().coin <= 0 ? "double_reward" : "challenge_coin_earned");
}

void PopupRewardController::Reset() {
  holdForPlayer = false;
  shown_ = false;
  requests_.clear();
  // Pending callbacks are discarded without being run, so a reset pays nothing.
  onOkayClicked_ = onX2Clicked_ = nullptr;
}

void ResetAll() {
  MissionData::Reset();
  GameUIController::Reset();
  SkinStore::Reset();
  PopupRewardController::Reset();
  PopupWatchVideoForRewardController::Reset();
  DailyPremiumRewardController::Reset();
  RateUsManager::Reset();
}

}  // namespace gridlot::stand_in
