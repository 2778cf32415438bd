#pragma once
// Where the game reports what the missions count (wins, stars through the combo, freed cars,
// bumps) and asks for the mission list to be checked once a play scene starts. One instance
// is in use at a time; Use(nullptr) puts the default back.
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

// Counts nothing: the player record's missions are left as they are.
class NoMissionProgress final : public MissionProgress {
 public:
  void AddValueToMission(MissionType, int) override {}
  void CheckAndGenerateMissions() override {}
};

}  // namespace gridlot
