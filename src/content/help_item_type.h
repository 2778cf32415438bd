#pragma once
// The power-up items.
#include <optional>
#include <string_view>

namespace gridlot {

enum class HelpItemType : int {
  DestroyCar = 0,  // lifts a chosen car off the field
  Hint = 1,        // shows the first swipe of a short plan
};

// "DestroyCar", "Hint": the names that analytics and terms are built from.
std::string_view HelpItemTypeName(HelpItemType type);
std::optional<HelpItemType> HelpItemTypeFromInt(int value);

}  // namespace gridlot
