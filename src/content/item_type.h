#pragma once
// The kinds of reward item.
#include <optional>
#include <string_view>

namespace gridlot {

enum class ItemType : int {
  Gold = 0,      // coins
  CarPiece = 1,  // one piece of the skin being assembled
};

std::string_view ItemTypeName(ItemType type);
std::optional<ItemType> ItemTypeFromInt(int value);

}  // namespace gridlot
