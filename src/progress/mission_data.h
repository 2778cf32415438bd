#pragma once
// The missions sub-record of the player record, as it is saved. The mission rules (adding
// progress, generating the list of the current skin) belong to the missions component.
#include <cstdint>
#include <optional>
#include <vector>

#include "progress/date_time.h"

namespace gridlot {

struct MissionDataItem {
  static constexpr const char* kJsonTypeName = "MissionDataItem";

  int32_t index = 0;  // position in the catalogue's missionInfos
  int32_t currentValue = 0;  // progress, never above the target
  bool isReceived = false;  // claimed: the piece is collected

  MissionDataItem() = default;
  explicit MissionDataItem(int32_t mission_index) : index(mission_index) {}

  template <typename Self, typename Visit>
  static void JsonFields(Self& self, Visit&& visit) {
    visit("index", self.index);
    visit("currentValue", self.currentValue);
    visit("isReceived", self.isReceived);
  }
};

struct MissionData {
  static constexpr const char* kJsonTypeName = "MissionData";

  // A single-mission position kept from an earlier layout of the record.
  int32_t currentMissionIndex = 0;
  std::optional<MissionDataItem> currentMission;
  DateTime timeReset;  // kept in the record; nothing reads it
  std::optional<std::vector<MissionDataItem>> missions;  // the current skin's, in piece order

  template <typename Self, typename Visit>
  static void JsonFields(Self& self, Visit&& visit) {
    visit("currentMissionIndex", self.currentMissionIndex);
    visit("currentMission", self.currentMission);
    visit("timeReset", self.timeReset);
    visit("missions", self.missions);
  }
};

}  // namespace gridlot
