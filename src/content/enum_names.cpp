/*
 * Converts the content enums to their names and checks raw integers before they become enum
 * values. The FromInt functions return nullopt for a number outside the enum, so callers must test
 * the result before using it.
 */
#include "content/help_item_type.h"
#include "content/item_type.h"
#include "content/mission_type.h"

namespace gridlot {

std::string_view HelpItemTypeName(HelpItemType type) {
  switch (type) {
    case HelpItemType::DestroyCar: return "DestroyCar";
    case HelpItemType::Hint: return "Hint";
  }
  // Reached only by a value that matches no enumerator, for example one cast from an unchecked
  // int.
  return "";
}

std::optional<HelpItemType> HelpItemTypeFromInt(int value) {
  // The upper bound is the last enumerator's value, so it must rise when an item is added.
  if (value < 0 || value > 1) return std::nullopt;
  return static_cast<HelpItemType>(value);
}

std::string_view ItemTypeName(ItemType type) {
  switch (type) {
    case ItemType::Gold: return "Gold";
    case ItemType::CarPiece: return "CarPiece";
  }
  return "";
}

std::optional<ItemType> ItemTypeFromInt(int value) {
  if (value < 0 || value > 1) return std::nullopt;
  return static_cast<ItemType>(value);
}

std::string_view MissionTypeName(MissionType type) {
  switch (type) {
    case MissionType::ClearNormal: return "ClearNormal";
    case MissionType::ClearChallenge: return "ClearChallenge";
    case MissionType::CollectStar: return "CollectStar";
    case MissionType::FreeCar: return "FreeCar";
    case MissionType::FreeLongCar: return "FreeLongCar";
    case MissionType::BumbCar: return "BumbCar";
    case MissionType::BumbObstacle: return "BumbObstacle";
  }
  return "";
}

std::optional<MissionType> MissionTypeFromInt(int value) {
  // Relies on the mission values running from 0 without gaps up to kMissionTypeCount - 1.
  if (value < 0 || value >= kMissionTypeCount) return std::nullopt;
  return static_cast<MissionType>(value);
}

}  // namespace gridlot
