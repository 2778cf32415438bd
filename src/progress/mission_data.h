#pragma once
// The missions sub-record of the player record: the current skin's missions, one per piece of
// the skin being assembled, with the rules that add progress and move the list on to the next
// skin. The mission definitions come from the skin store's catalogue (StoreModule::Information);
// without one no mission has an Info, so none counts up or completes.
#include <cstdint>
#include <optional>
#include <vector>

#include "content/mission_type.h"
#include "progress/date_time.h"

namespace gridlot {

struct MissionInfo;

struct MissionDataItem {
  static constexpr const char* kJsonTypeName = "MissionDataItem";

  int32_t index = 0;  // position in the catalogue's missionInfos
  int32_t currentValue = 0;  // progress, never above the target
  bool isReceived = false;  // claimed: the piece is collected

  MissionDataItem() = default;
  explicit MissionDataItem(int32_t mission_index) : index(mission_index) {}

  // missionInfos[index]; null for an index outside the catalogue (an authoring error).
  const MissionInfo* Info() const;
  bool IsCompleted() const;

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

  // Adds to every mission of that type, claimed or not, clamped at its target.
  void AddValueToMission(MissionType type, int value);
  // Replaces the list by the missions of the first piece-built skin that is neither owned nor
  // complete, once every mission of the list has been claimed.
  void CheckAndGenerateMissions();
  // Claimed missions of the list: the pieces collected of the skin being assembled.
  int ClaimedCount() const;
  // Some mission is completed and its piece not yet claimed (the garage button's red dot).
  bool HasCompletedNotReceived() const;

  template <typename Self, typename Visit>
  static void JsonFields(Self& self, Visit&& visit) {
    visit("currentMissionIndex", self.currentMissionIndex);
    visit("currentMission", self.currentMission);
    visit("timeReset", self.timeReset);
    visit("missions", self.missions);
  }
};

}  // namespace gridlot
