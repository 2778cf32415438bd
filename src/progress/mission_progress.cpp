/*
 * Sends mission reports to the instance set with Use, or else to a default that forwards them to
 * the player record's missions.
 */
#include "progress/mission_progress.h"

#include "progress/data_manager.h"

namespace gridlot {

namespace {
// Not owned: whoever calls Use must keep the object alive until another one, or null, is set.
MissionProgress* g_mission_progress = nullptr;
}  // namespace

MissionProgress& MissionProgress::Instance() {
  static RecordMissionProgress record;
  return g_mission_progress ? *g_mission_progress : record;
}

void MissionProgress::Use(MissionProgress* progress) { g_mission_progress = progress; }

namespace {
MissionData& RecordMissions() {
  DataManager& record = DataManager::Instance();
  if (!record.missionData) record.missionData.emplace();
  return *record.missionData;
}
}  // namespace

void RecordMissionProgress::AddValueToMission(MissionType type, int value) {
  RecordMissions().AddValueToMission(type, value);
}

void RecordMissionProgress::CheckAndGenerateMissions() { RecordMissions().CheckAndGenerateMissions(); }

}  // namespace gridlot
