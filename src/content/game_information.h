#pragma once
// The game catalogue: power-up and reward items, missions, chest, combo, heart and price tables.
#include <vector>

#include "content/help_item_info.h"
#include "content/item_info.h"
#include "content/mission_info.h"

namespace gridlot {

class LevelDatabase;

class GameInformation {
 public:
  static constexpr int GAME_REWARD_COUNT = 5;  // catalogue constant; nothing depends on it

  std::vector<HelpItemInfo> helpItemInfos;
  std::vector<ItemInfo> itemInfos;
  std::vector<MissionInfo> missionInfos;
  std::vector<int> chestStarCounts;  // stars for the next chest: entry min(chests received, count - 1)
  std::vector<int> comboTimes;       // seconds of the combo bar per combo level
  std::string coinSprite = "icons/coin";
  int maxHeart = 5;
  int timeFor1Heart = 1800;  // seconds to regain one heart
  int challengeGoldRewardPerLevel = 50;
  std::vector<int> skinPrices{300, 400, 500, 700, 900, 1100, 1400, 1700, 2000, 2500, 3000};
  std::vector<int> skinPieceUnlockPrices{100, 300, 500, 700, 900, 1100, 1400, 1700, 2000, 2500, 3000};
  const LevelDatabase* levelDatabase = nullptr;  // the same database the game controller reads

  // First entry of that type, or none.
  const HelpItemInfo* FindHelpItemInfo(HelpItemType type) const;
  const ItemInfo* FindItemInfo(ItemType type) const;
  // chestStarCounts[min(chestsReceived, count - 1)]; 0 when the list is empty.
  int ChestStarCount(int chests_received) const;
};

}  // namespace gridlot
