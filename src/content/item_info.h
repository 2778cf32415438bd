#pragma once
// A reward item kind's catalogue entry.
#include <string>

#include "content/item_type.h"

namespace gridlot {

struct ItemInfo {
  ItemType type = ItemType::Gold;
  std::string icon;  // icon image name
  std::string itemNameTerm;
  std::string itemDescriptionTerm;

  std::string itemName() const;         // localised itemNameTerm
  std::string itemDescription() const;  // localised itemDescriptionTerm
};

}  // namespace gridlot
