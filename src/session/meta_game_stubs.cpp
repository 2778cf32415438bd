#include "session/meta_game_stubs.h"

#include "content/product_database.h"

namespace gridlot::stand_in {

std::array<int, kMissionTypeCount> MissionData::values_{};
bool GameUIController::interactable_ = true;
int GameUIController::missionRedDotRefreshes_ = 0;
int TutorialController::inits_ = 0;

void MissionData::AddValueToMission(MissionType type, int value) {
  const int index = int(type);
  if (index >= 0 && index < kMissionTypeCount) values_[size_t(index)] += value;
}

int MissionData::ValueOf(MissionType type) {
  const int index = int(type);
  return index >= 0 && index < kMissionTypeCount ? values_[size_t(index)] : 0;
}

void MissionData::Reset() { values_.fill(0); }

void GameUIController::Reset() {
  interactable_ = true;
  missionRedDotRefreshes_ = 0;
}

namespace {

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

void ResetAll() {
  MissionData::Reset();
  GameUIController::Reset();
  TutorialController::Reset();
}

}  // namespace gridlot::stand_in
