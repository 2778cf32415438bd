/*
 * Lookups in the game catalogue, plus the localised texts of reward items. The Find functions scan
 * linearly and return pointers into the catalogue's own vectors, which stay valid only while those
 * vectors are not changed.
 */
#include "content/game_information.h"
#include "content/item_data.h"
#include "content/item_info.h"
#include "platform/services/localisation.h"

namespace gridlot {

std::string ItemInfo::itemName() const { return Localisation::Instance().Get(itemNameTerm); }

std::string ItemInfo::itemDescription() const { return Localisation::Instance().Get(itemDescriptionTerm); }

const ItemInfo* ItemData::Info(const GameInformation& catalogue) const {
  // Once found, the pointer is reused and later calls ignore `catalogue` and changes to itemType.
  // A miss is not remembered, so the next call searches again.
  if (info_ == nullptr) info_ = catalogue.FindItemInfo(itemType);
  return info_;
}

const HelpItemInfo* GameInformation::FindHelpItemInfo(HelpItemType type) const {
  for (const HelpItemInfo& info : helpItemInfos)
    if (info.type == type) return &info;
  return nullptr;
}

const ItemInfo* GameInformation::FindItemInfo(ItemType type) const {
  for (const ItemInfo& info : itemInfos)
    if (info.type == type) return &info;
  return nullptr;
}

int GameInformation::ChestStarCount(int chests_received) const {
  if (chestStarCounts.empty()) return 0;
  int last = int(chestStarCounts.size()) - 1;
  // With counts {3, 5, 8}, 1 chest received gives 5, 7 give 8, and a negative number gives 3.
  int position = chests_received < 0 ? 0 : (chests_received > last ? last : chests_received);
  return chestStarCounts[size_t(position)];
}

}  // namespace gridlot
