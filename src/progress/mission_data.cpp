/*
 * Counts progress on the current skin's missions and builds the next list when the old one is
 * fully claimed. A mission stores an index into the catalogue's missionInfos, so its type and
 * target are looked up through Info() at each use. Generation walks the piece-built skins in order
 * and turns the first unfinished one into a run of consecutive indexes.
 */
#include "progress/mission_data.h"

#include <algorithm>

#include "content/car_skin_product.h"
#include "content/game_information.h"
#include "content/mission_info.h"
#include "progress/store_module.h"

namespace gridlot {

const MissionInfo* MissionDataItem::Info() const {
  const GameInformation* information = StoreModule::Information();
  if (!information || index < 0 || index >= int(information->missionInfos.size())) return nullptr;
  return &information->missionInfos[size_t(index)];
}

bool MissionDataItem::IsCompleted() const {
  const MissionInfo* info = Info();
  return info && currentValue >= info->target;
}

void MissionData::AddValueToMission(MissionType type, int value) {
  if (value == 0 || !missions || missions->empty()) return;
  for (MissionDataItem& mission : *missions) {
    const MissionInfo* info = mission.Info();
    if (!info || info->missionType != type) continue;
    // With a target of 10, progress 8 plus a value of 5 is stored as 10.
    mission.currentValue = std::min(mission.currentValue + value, info->target);
  }
}

void MissionData::CheckAndGenerateMissions() {
  if (!missions) missions.emplace();
  int sum = 0;
  const CarSkinProduct* current = nullptr;
  // The order of the skins matters: sum adds up the pieces of the finished skins passed on the
  // way, which is where the current skin's missions start in missionInfos.
  for (const CarSkinProduct* skin : StoreModule::PieceBuiltCarSkins()) {
    if (StoreModule::IsProductUnlocked(skin->ID) || StoreModule::IsCollectedAllPieces(skin->ID)) {
      sum += skin->numberOfPieces;
      continue;
    }
    current = skin;
    break;
  }
  // With every skin finished, the old list stays as it is.
  if (!current) return;
  // A list with a mission still to claim is kept, even when its skin was bought another way.
  if (std::any_of(missions->begin(), missions->end(), [](const MissionDataItem& m) { return !m.isReceived; })) return;

  std::vector<MissionDataItem> fresh;
  for (int piece = 0; piece < current->numberOfPieces; ++piece) {
    // After finished skins of 4 and 5 pieces sum is 9, so a 3-piece skin gets missions 9, 10 and
    // 11.
    MissionDataItem mission(sum + piece);
    // Progress kept from the record's earlier single-mission layout.
    if (mission.index < currentMissionIndex) {
      mission.isReceived = true;
      if (const MissionInfo* info = mission.Info()) mission.currentValue = info->target;
    } else if (mission.index == currentMissionIndex && currentMission && currentMission->isReceived) {
      mission.isReceived = true;
    }
    fresh.push_back(mission);
  }
  missions = std::move(fresh);
}

int MissionData::ClaimedCount() const {
  if (!missions) return 0;
  return int(std::count_if(missions->begin(), missions->end(), [](const MissionDataItem& m) { return m.isReceived; }));
}

bool MissionData::HasCompletedNotReceived() const {
  if (!missions) return false;
  return std::any_of(missions->begin(), missions->end(),
                     [](const MissionDataItem& m) { return !m.isReceived && m.IsCompleted(); });
}

}  // namespace gridlot
