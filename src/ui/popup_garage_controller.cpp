/*
 * Pages through the skins built from pieces and shows, for the current page, the car model, its
 * progress and either buttons or missions. page_ drives everything: RefreshCarModel turns it into
 * the current skin, which the other refreshes read, so it has to run first. The live missions
 * belong to the active skin; other pages compare their position with it. A claim runs as a
 * coroutine with input switched off, and the button handlers check that switch before acting.
 */
#include "ui/popup_garage_controller.h"

#include <algorithm>
#include <string>

#include "app/application_controller.h"
#include "content/car_skin_product.h"
#include "content/game_information.h"
#include "content/mission_info.h"
#include "platform/engine/game_object.h"
#include "progress/data_manager.h"
#include "progress/store_module.h"
#include "ui/skin_screens_common.h"
#include "ui/ui_audio.h"

namespace gridlot {

namespace {

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

template <class Widget>
void SetShown(const Ref<Widget>& widget, bool shown) {
  if (Widget* target = widget.get()) target->gameObject()->SetActive(shown);
}

MissionData& LiveMissions() {
  DataManager& record = DataManager::Instance();
  // Created on first use, so callers get a valid reference into the record.
  if (!record.missionData) record.missionData.emplace();
  return *record.missionData;
}

int PositionOf(const std::vector<const CarSkinProduct*>& skins, const CarSkinProduct* skin) {
  // A null skin, meaning none is active, is simply not found and gives -1.
  auto found = std::find(skins.begin(), skins.end(), skin);
  return found == skins.end() ? -1 : int(found - skins.begin());
}

}  // namespace

// Showing and choosing the page.

void PopupGarageController::Show() {
  PopupBaseController::Show(nullptr);
  if (GameObject* stage = modelStage.get()) stage->SetActive(true);
  didClickUse_ = false;
  // Also undoes a switch-off left by a claim that did not reach its end.
  SetInput(true);
  // Fetched once and kept, so page_ means the same skin at later openings.
  if (carSkinRequiredPieceProducts_.empty()) carSkinRequiredPieceProducts_ = StoreModule::PieceBuiltCarSkins();
  ChoosePage();
  RefreshAll();
}

void PopupGarageController::ChoosePage() {
  const auto& skins = carSkinRequiredPieceProducts_;
  int firstLocked = -1;
  for (int i = 0; i < int(skins.size()); ++i) {
    if (!StoreModule::IsProductUnlocked(skins[size_t(i)]->ID)) {
      firstLocked = i;
      break;
    }
  }
  // With skins A, B and C and just A unlocked, firstLocked is 1 and B's page opens, even if B's
  // pieces are complete.
  if (firstLocked > 0) {
    page_ = firstLocked;
    return;
  }
  // Here the first skin is locked, or no locked skin was found. With A locked but complete and B
  // incomplete, B's page opens. If no skin is incomplete, page_ stays as it was.
  if (firstLocked == 0 || page_ == 0) {
    for (int i = 0; i < int(skins.size()); ++i) {
      if (!StoreModule::IsCollectedAllPieces(skins[size_t(i)]->ID)) {
        page_ = i;
        return;
      }
    }
  }
  // Every skin owned and a page already chosen: it is kept.
}

void PopupGarageController::Hide(std::function<void()> onFinished, bool hideImeadiately) {
  // The stage goes dark at once, while the panel is still animating out.
  if (GameObject* stage = modelStage.get()) stage->SetActive(false);
  PopupBaseController::Hide(std::move(onFinished), hideImeadiately);
}

int PopupGarageController::ActivePosition() const {
  return PositionOf(carSkinRequiredPieceProducts_, StoreModule::ActivePieceBuiltSkin());
}

// Refreshes.

void PopupGarageController::RefreshAll() {
  RefreshCarModel();
  RefreshCarPieces();
  RefreshBottom(false);
}

void PopupGarageController::RefreshCarModel() {
  const auto& skins = carSkinRequiredPieceProducts_;
  // An empty list or a page out of range gives no skin; the refreshes that follow accept null.
  currentCarSkinProduct_ = page_ >= 0 && page_ < int(skins.size()) ? skins[size_t(page_)] : nullptr;
  // The model is replaced when the skin changes and reused on a plain refresh.
  if (currentCarSkinProduct_ != shownModelSkin_ && carSkinInGarageController_) {
    GameObject::Destroy(carSkinInGarageController_->gameObject());
    carSkinInGarageController_ = nullptr;
  }
  shownModelSkin_ = currentCarSkinProduct_;
  // A factory that returned null earlier is asked again at the next refresh.
  if (carSkinInGarageController_ || !currentCarSkinProduct_ || !pieceModelFactory) return;
  Transform* holder = carPlaceHolder ? &carPlaceHolder->transform() : nullptr;
  CarSkinInGarageController* model = pieceModelFactory(*currentCarSkinProduct_, holder);
  if (!model) return;
  Transform* placed = model->transform();
  placed->SetLocalPosition({0, 0, 0});
  placed->SetLocalRotation(Quaternion::identity());
  placed->SetLocalScale({1, 1, 1});
  carSkinInGarageController_ = model;
}

void PopupGarageController::RefreshCarPieces() {
  const int pieces = currentCarSkinProduct_ ? currentCarSkinProduct_->numberOfPieces : 0;
  const int active = ActivePosition();
  // With the active skin at position 2, pages 0 and 1 count as full, page 2 shows the claimed
  // missions and page 3 shows 0. With no active skin, every page counts as full.
  int collected = pieces;
  if (page_ == active) {
    collected = LiveMissions().ClaimedCount();
  } else if (active >= 0 && page_ > active) {
    collected = 0;
  }
  // At least 1, so the bar has no zero maximum when there is no skin.
  if (ProgressBarController* bar = carPieceProgress.get()) bar->SetData(collected, std::max(1, pieces));
  if (CarSkinInGarageController* model = carSkinInGarageController_.get()) model->Refresh(collected);

  SetShown(btnArrowLeft, page_ > 0);
  // The size is cast before subtracting: an empty list gives -1, where unsigned arithmetic would
  // wrap to a huge number.
  SetShown(btnArrowRight, page_ < int(carSkinRequiredPieceProducts_.size()) - 1);
  if (Text* coins = txtCoin.get()) coins->text = std::to_string(DataManager::Instance().coin);
}

int PopupGarageController::UnlockPrice() {
  const GameInformation* information = StoreModule::Information();
  if (!information || information->skinPieceUnlockPrices.empty()) return 0;
  int owned = 0;
  for (const CarSkinProduct* skin : StoreModule::PieceBuiltCarSkins()) {
    if (StoreModule::IsProductUnlocked(skin->ID)) ++owned;
  }
  const auto& prices = information->skinPieceUnlockPrices;
  // The price goes by how many of these skins are owned, and the last entry repeats. With three
  // prices and five owned skins, min(5, 2) picks index 2. The empty check above keeps the index
  // from being -1.
  return prices[size_t(std::min(owned, int(prices.size()) - 1))];
}

void PopupGarageController::RefreshBottom(bool animated) {
  const CarSkinProduct* skin = currentCarSkinProduct_;
  const bool unlocked = skin && StoreModule::IsProductUnlocked(skin->ID);
  const bool complete = skin && StoreModule::IsCollectedAllPieces(skin->ID);
  const int active = ActivePosition();

  if (unlocked || complete) {
    skin_screens::FadePanel(panelButton.get(), true, kPanelFadeSeconds, animated);
    skin_screens::FadePanel(panelMission.get(), false, kPanelFadeSeconds, animated);
    // Unlocked is tested before complete, so an owned skin offers use, not another purchase.
    if (unlocked) {
      SetShown(btnUnlock, false);
      const bool worn = StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin) == skin->ID;
      SetShown(btnUsed, worn);
      SetShown(btnUse, !worn);
    } else {
      SetShown(btnUnlock, true);
      SetShown(btnUse, false);
      SetShown(btnUsed, false);
      if (Text* price = txtUnlockPrice.get()) price->text = std::to_string(UnlockPrice());
    }
  } else {
    skin_screens::FadePanel(panelButton.get(), false, kPanelFadeSeconds, animated);
    skin_screens::FadePanel(panelMission.get(), true, kPanelFadeSeconds, animated);
    // Both containers go off first; the branches below then turn on the one that applies.
    SetShown(missionUnlockedContainer.get(), false);
    SetShown(missionNotUnlockedContainer.get(), false);
    if (page_ == active) {
      SetShown(missionUnlockedContainer.get(), true);
      MissionData& live = LiveMissions();
      if (!live.missions) live.missions.emplace();
      ShowRows(&*live.missions);
    } else if (active < 0 || page_ < active) {
      // An owned or complete skin's pieces, shown as claimed missions at their targets.
      displayMissions_.clear();
      // Missions are numbered across the skins in list order. If the two skins before this page
      // have 4 and 6 pieces, its own start at 10.
      int first = 0;
      for (int i = 0; i < page_; ++i) first += carSkinRequiredPieceProducts_[size_t(i)]->numberOfPieces;
      for (int piece = 0; skin && piece < skin->numberOfPieces; ++piece) {
        MissionDataItem mission(first + piece);
        mission.isReceived = true;
        if (const MissionInfo* info = mission.Info()) mission.currentValue = info->target;
        displayMissions_.push_back(mission);
      }
      SetShown(missionUnlockedContainer.get(), true);
      // The rows keep pointers to these items, so the list is a member, not a local, and is filled
      // before being handed over: push_back may move its elements.
      ShowRows(&displayMissions_);
    } else {
      SetShown(missionNotUnlockedContainer.get(), true);
    }
  }
  // Points towards the active skin: with it at position 3, pages 0 to 2 show the dot.
  SetShown(redDotArrowRight.get(), active >= 0 && page_ < active);
  SetShown(redDotArrowLeft.get(), false);
}

void PopupGarageController::ShowRows(std::vector<MissionDataItem>* missions) {
  for (size_t row = 0; row < missionRowControllers.size(); ++row) {
    MissionRowController* controller = missionRowControllers[row].get();
    if (!controller) continue;
    // Spare rows are switched off: five rows with three missions hide the last two.
    if (row >= missions->size()) {
      controller->gameObject()->SetActive(false);
      continue;
    }
    controller->gameObject()->SetActive(true);
    controller->onClaimClicked = [this](MissionRowController* clicked) { OnMissionClaimClicked(clicked); };
    // The row points into the list, so a claim made through it changes the mission itself.
    controller->SetData(&(*missions)[row]);
  }
}

// Claiming a piece.

bool PopupGarageController::IsInputOn() const {
  const CanvasGroup* group = canvasGroup.get();
  // Without a canvas group input counts as on, and SetInput has nothing to switch.
  return !group || group->interactable;
}

void PopupGarageController::SetInput(bool on) {
  if (CanvasGroup* group = canvasGroup.get()) {
    group->interactable = on;
    group->blocksRaycasts = true;  // presses stay on the garage while it is busy
  }
}

void PopupGarageController::OnMissionClaimClicked(MissionRowController* row) {
  if (!row || !row->missionDataItem || !IsInputOn()) return;
  StartRoutine(ClaimRoutine(row));
}

Routine PopupGarageController::ClaimRoutine(MissionRowController* row) {
  // Off until the bar has finished, so the page cannot be turned by its arrows and no second claim
  // can start while this routine waits.
  SetInput(false);
  row->missionDataItem->isReceived = true;
  // The bar is left alone here: RefreshCarPieces would jump it to the new count before TweenValue
  // could animate it.
  RefreshBottom(false);
  SetShown(firework.get(), true);
  UiAudio::Play(UiSound::Fireworks);

  MissionData& live = LiveMissions();
  // Read after the flag was set, so this piece is included. The effect, the bar and the completion
  // test below share this number.
  const int collected = live.ClaimedCount();
  if (CarSkinInGarageController* model = carSkinInGarageController_.get()) model->ShowEffectPieceUnlocked(collected);
  if (ProgressBarController* bar = carPieceProgress.get()) co_await bar->TweenValue(collected);

  // Brings the model and bar to their settled state now that the animation is over.
  RefreshCarPieces();
  const CarSkinProduct* skin = currentCarSkinProduct_;
  if (skin && collected >= skin->numberOfPieces) {
    StoreModule::Data().collectedAllPiecesProduct.push_back(skin->ID);
    live.CheckAndGenerateMissions();
  }
  // After the claim and a possible completion are recorded, so both are covered.
  skin_screens::KeepProgress();
  // Animated, so that a change from missions to buttons fades instead of jumping.
  RefreshBottom(true);
  SetInput(true);
  co_await WaitForNextFrame{};
}

// Buttons.

void PopupGarageController::OnArrowRightClicked() {
  if (!IsInputOn() || page_ >= int(carSkinRequiredPieceProducts_.size()) - 1) return;
  UiAudio::PlayButtonSound();
  ++page_;
  RefreshAll();
}

void PopupGarageController::OnArrowLeftClicked() {
  if (!IsInputOn() || page_ <= 0) return;
  UiAudio::PlayButtonSound();
  --page_;
  RefreshAll();
}

void PopupGarageController::OnButtonUnlockClicked() {
  const CarSkinProduct* skin = currentCarSkinProduct_;
  if (!skin || !IsInputOn()) return;
  // Read before the unlock, which raises the owned count and may move the price to the next entry.
  const int price = UnlockPrice();
  DataManager& record = DataManager::Instance();
  // An exact match is enough: 300 coins pay a price of 300.
  if (record.coin < price) {
    skin_screens::ShowNotEnoughCoins();
    return;
  }
  record.coin -= price;
  StoreModule::UnlockProduct(skin->ID);
  // Once owned, the skin no longer belongs among those complete but still waiting to be bought.
  std::erase(StoreModule::Data().collectedAllPiecesProduct, skin->ID);
  skin_screens::KeepProgress();
  // Also rewrites the coin text with the reduced balance.
  RefreshCarPieces();
  RefreshBottom(false);
}

void PopupGarageController::OnButtonUseClicked() {
  const CarSkinProduct* skin = currentCarSkinProduct_;
  if (!skin || !IsInputOn()) return;
  // Set before closing, because OnCloseClicked reports it as "select_skin" rather than "continue".
  didClickUse_ = true;
  UiAudio::PlayButtonSound();
  // For the skin already worn there is nothing to save or rebuild; the garage just closes.
  if (StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin) != skin->ID) {
    std::erase(StoreModule::Data().notSelectedProductIds, skin->ID);
    StoreModule::TryToSelectProduct(*skin);
    (void)StoreModule::Save();
    skin_screens::RebuildFieldWithSelectedSkin(true);
  }
  OnCloseClicked();
}

void PopupGarageController::OnCloseClicked() {
  // The back key arrives here too, so it cannot close the garage in the middle of a claim.
  if (!IsInputOn()) return;
  PopupBaseController::OnCloseClicked();
  SetShown(firework.get(), false);
  ApplicationController::Instance()->LogEvent(
      "build_car_screen", AnalyticsParameters{{"option", std::string(didClickUse_ ? "select_skin" : "continue")},
                                              {"level", int64_t{skin_screens::LevelForAnalytics()}},
                                              {"mode", skin_screens::ModeForAnalytics()}});
}

}  // namespace gridlot
