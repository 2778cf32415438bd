#pragma once
// A power-up item's catalogue entry.
#include <string>

#include "content/help_item_type.h"

namespace gridlot {

struct HelpItemInfo {
  HelpItemType type = HelpItemType::DestroyCar;
  std::string sprite;  // icon image name
};

}  // namespace gridlot
