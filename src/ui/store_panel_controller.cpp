/*
 * Rebuilds the skin cells on each opening, then sells, selects and rewards through the StoreModule
 * and DataManager singletons. A purchase or a video reward changes those records, saves both and
 * calls Refresh, which copies coins, price and cell states back to the screen. didChangeSkin
 * carries selections made while the panel is open to OnCloseClicked, which rebuilds the field once
 * however many skins were tried. Update polls the video wait.
 */
#include "ui/store_panel_controller.h"

#include <cmath>
#include <random>

#include "app/application_controller.h"
#include "app/zr_mobile_ads_manager.h"
#include "content/car_skin_product.h"
#include "content/product_database.h"
#include "platform/engine/game_object.h"
#include "platform/services/clock.h"
#include "platform/services/format.h"
#include "progress/data_manager.h"
#include "progress/date_time.h"
#include "progress/store_module.h"
#include "ui/skin_screens_common.h"
#include "ui/ui_audio.h"

namespace gridlot {

namespace {

DateTime LocalNow() { return DateTime::FromLocalTimePoint(TamperResistantClock::Instance().LocalNow()); }

int64_t CurrentLevel() { return DataManager::Instance().CurrentLevelId; }

}  // namespace

void StorePanelController::Show() {
  // Cells of an earlier opening go before new ones are made, or each opening would add another
  // full set.
  for (const Ref<StorePanelSkinPreviewCellController>& cell : skinPreviewCells) {
    if (cell) GameObject::Destroy(cell->gameObject());
  }
  skinPreviewCells.clear();
  if (const ProductDatabase* database = StoreModule::Database(); database && skinPreviewCellController) {
    for (const CarSkinProduct* skin : database->CarSkins()) {
      // A skin with pieces, say 9, goes to the mission group; 0 puts it in the random group, the
      // same test RandomOnClick uses for its candidates.
      RectTransform* parent = skin->numberOfPieces > 0 ? cellMissionParent.get() : cellRandomParent.get();
      StorePanelSkinPreviewCellController* cell = skinPreviewCellController(parent);
      if (!cell) continue;
      cell->SetData(skin->ID);
      cell->onClicked = [this](int id) { CellOnClicked(id); };
      skinPreviewCells.push_back(cell);
    }
  }
  Refresh();
  didChangeSkin = false;
  ApplicationController::Instance()->LogEvent("skin_car_screen");
  DataManager::Instance().didOpenSkinPanel = true;
  PopupBaseController::Show(nullptr);
}

void StorePanelController::Refresh() {
  if (Text* text = coinText.get()) text->text = std::to_string(DataManager::Instance().coin);
  if (Text* text = randomPriceText.get()) text->text = std::to_string(StoreModule::GetCurrentSkinPrice());
  for (const Ref<StorePanelSkinPreviewCellController>& cell : skinPreviewCells) {
    if (cell) cell->Refresh();
  }
  if (Text* text = watchAdsForGoldText.get()) text->text = std::to_string(watchAdsForGoldReward);
}

void StorePanelController::CellOnClicked(int id) {
  // A cell reports its click whether or not its skin is owned, so the lock is enforced here.
  if (!StoreModule::IsProductUnlocked(id)) return;
  UiAudio::PlayButtonSound();
  StoreModule::TryToSelectProduct(id);
  didChangeSkin = true;
  Refresh();
}

int StorePanelController::RandomIndex(int count) {
  // count must be at least 1; RandomOnClick returns earlier on an empty list. An injected result
  // is clamped to a valid index: 7 of 3 becomes 2.
  if (randomIndex) return std::clamp(randomIndex(count), 0, count - 1);
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, count - 1)(generator);
}

void StorePanelController::RandomOnClick() {
  // Read once before the unlock, so the check, the charge and both events carry the same number. A
  // balance equal to the price is enough: 500 of 500 passes and leaves 0.
  const int price = StoreModule::GetCurrentSkinPrice();
  DataManager& record = DataManager::Instance();
  if (record.coin < price) {
    skin_screens::ShowNotEnoughCoins();
    return;
  }
  std::vector<const CarSkinProduct*> candidates;
  if (const ProductDatabase* database = StoreModule::Database()) {
    for (const CarSkinProduct* skin : database->CarSkins()) {
      if (skin->numberOfPieces == 0 && !StoreModule::IsProductUnlocked(skin->ID)) candidates.push_back(skin);
    }
  }
  if (candidates.empty()) return;  // nothing left to win: nothing is charged

  UiAudio::PlayButtonSound();
  record.coin -= price;
  ApplicationController::Instance()->LogEvent("gold_used", AnalyticsParameters{{"quantity", int64_t{price}},
                                                                               {"location", std::string("skin_car")},
                                                                               {"level", CurrentLevel()}});
  const CarSkinProduct* won = nullptr;
  // Skin kRandomSkinId wins whenever it is among the candidates; the random draw decides only when
  // it is not.
  for (const CarSkinProduct* skin : candidates) {
    if (skin->ID == kRandomSkinId) won = skin;
  }
  if (!won) won = candidates[size_t(RandomIndex(int(candidates.size())))];

  if (PopupSkinRewardController* reward = popupSkinRewardController.get()) reward->Show(*won);
  StoreModule::UnlockProduct(won->ID);
  StoreModule::TryToSelectProduct(*won);
  didChangeSkin = true;
  // Saved once the charge, unlock and selection are all made, so the coins spent and the skin they
  // bought are kept together.
  skin_screens::KeepProgress();
  Refresh();
  ApplicationController::Instance()->LogEvent("skin_car_unlocked", AnalyticsParameters{{"gold_used", int64_t{price}},
                                                                                       {"skin_id", int64_t{won->ID}},
                                                                                       {"level", CurrentLevel()}});
}

double StorePanelController::VideoCoolDownLeft() {
  // A video rewarded an hour ago leaves 43200 - 3600 = 39600 s, shown as 11:00:00; after 13 hours
  // the result is -3600 and the cover is off.
  const DateTime last = DataManager::Instance().lastTimeWatchAdGetGold;
  return kVideoCoolDownSeconds - DateTime::SecondsBetween(last, LocalNow());
}

std::string StorePanelController::CoolDownText(double seconds) {
  // 3725.9 is cut to 3725: 1 hour, 62 % 60 = 2 minutes and 5 seconds, so 01:02:05. The last
  // fraction of a second reads 00:00:00 while the cover is still on.
  const int64_t whole = int64_t(std::floor(std::max(0.0, seconds)));
  return FormatComposite("{0:00}:{1:00}:{2:00}", whole / 3600, (whole / 60) % 60, whole % 60);
}

void StorePanelController::Update() {
  const double left = VideoCoolDownLeft();
  if (GameObject* cover = adButtonCover.get()) cover->SetActive(left > 0);
  if (Text* text = adRemainingCoolDown.get(); text && left > 0) text->text = CoolDownText(left);
}

void StorePanelController::WatchAdOnClick() {
  if (VideoCoolDownLeft() > 0) return;
  UiAudio::PlayButtonSound();
  // The reward may arrive after the panel is destroyed; the Ref then tests false, the coins are
  // still paid, at 50, and only the refresh is skipped.
  Ref<StorePanelController> self = this;
  ZrMobileAdsManager::Instance()->ShowRewardedVideo(
      [self] {
        DataManager& record = DataManager::Instance();
        const int reward = self ? self->watchAdsForGoldReward : 50;
        record.coin += reward;
        // The wait starts at the reward, not at the click that asked for the video.
        record.lastTimeWatchAdGetGold = LocalNow();
        skin_screens::KeepProgress();
        if (self) self->Refresh();
        ApplicationController::Instance()->LogEvent("gold_earned",
                                                    AnalyticsParameters{{"quantity", int64_t{reward}},
                                                                        {"location", std::string("skin_car")},
                                                                        {"level", CurrentLevel()}});
      },
      "skin_coin_earned");
}

void StorePanelController::OnCloseClicked() {
  const int worn = StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin);
  const CarSkinProduct* skin = StoreModule::Database() ? StoreModule::Database()->GetCarSkin(worn) : nullptr;
  ApplicationController::Instance()->LogEvent(
      "back_skin_car",
      AnalyticsParameters{{"skin", int64_t{worn}},
                          {"option", std::string(skin && skin->numberOfPieces > 0 ? "mission" : "gold")}});
  if (didChangeSkin) {
    didChangeSkin = false;
    (void)StoreModule::Save();
    // With false the level is reloaded even when it has been won or lost.
    skin_screens::RebuildFieldWithSelectedSkin(false);
  }
  PopupBaseController::OnCloseClicked();  // plays the button sound
}

}  // namespace gridlot
