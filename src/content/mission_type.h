#pragma once
// What a mission counts.
#include <optional>
#include <string_view>

namespace gridlot {

enum class MissionType : int {
  ClearNormal = 0,     // a normal level won
  ClearChallenge = 1,  // a level of either challenge list won
  CollectStar = 2,     // stars earned through the combo
  FreeCar = 3,         // a car left the lot
  FreeLongCar = 4,     // a long car left the lot (counted on top of FreeCar)
  BumbCar = 5,         // a moving car hit something that is not an obstacle
  BumbObstacle = 6,    // a moving car hit an obstacle that is not a robot
};

inline constexpr int kMissionTypeCount = 7;

// The enumerator's name, "FreeCar"; the mission text term is "UI/Mission2" followed by it.
std::string_view MissionTypeName(MissionType type);
std::optional<MissionType> MissionTypeFromInt(int value);

}  // namespace gridlot
