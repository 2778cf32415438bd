#include "progress/mission_progress.h"

namespace gridlot {

namespace {
MissionProgress* g_mission_progress = nullptr;
}  // namespace

MissionProgress& MissionProgress::Instance() {
  static NoMissionProgress none;
  return g_mission_progress ? *g_mission_progress : none;
}

void MissionProgress::Use(MissionProgress* progress) { g_mission_progress = progress; }

}  // namespace gridlot
