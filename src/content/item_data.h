#pragma once
// A reward: an item kind and a quantity.
#include "content/item_info.h"
#include "content/item_type.h"

namespace gridlot {

class GameInformation;

class ItemData {
 public:
  ItemData() = default;
  ItemData(ItemType item_type, int item_quantity) : itemType(item_type), quantity(item_quantity) {}

  ItemType itemType = ItemType::Gold;
  int quantity = 0;

  // The catalogue's first ItemInfo of the same type, looked up once and kept; none when the
  // catalogue has no such entry.
  const ItemInfo* Info(const GameInformation& catalogue) const;

 private:
  mutable const ItemInfo* info_ = nullptr;
};

}  // namespace gridlot
