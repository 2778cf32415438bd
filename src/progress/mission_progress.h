#pragma once
// Where the game reports what the missions count (wins, stars through the combo, freed cars,
// bumps) and asks for the mission list to be checked once a play scene starts. One instance
// is in use at a time; Use(nullptr) puts the default back: the player record's missions.
#include "content/mission_type.h"

namespace gridlot {

class MissionProgress {
 public:
  virtual ~MissionProgress() = default;

  static MissionProgress& Instance();
  static void Use(MissionProgress* progress);

  virtual void AddValueToMission(MissionType type, int value) = 0;
  virtual void CheckAndGenerateMissions() = 0;
};

// The missions of the player record (DataManager's missionData, created when missing).
class RecordMissionProgress final : public MissionProgress {
 public:
  void AddValueToMission(MissionType type, int value) override;
  void CheckAndGenerateMissions() override;
};

}  // namespace gridlot
