#pragma once
// One authored mission; the catalogue lists them skin by skin, one per skin piece.
#include "content/item_data.h"
#include "content/mission_type.h"

namespace gridlot {

struct MissionInfo {
  int id = 0;  // no feature reads it
  MissionType missionType = MissionType::ClearNormal;
  int target = 1;
  ItemData reward{ItemType::CarPiece, 1};  // kept; a mission always pays one skin piece
};

}  // namespace gridlot
