#pragma once
// The four ways a car can be driven on the grid, and what the lane check finds in its way.
#include <cstdint>
#include <string_view>

#include "platform/engine/math.h"

namespace gridlot {

enum class Direction : int {
  left = 0,   // toward lower x (west), world -x
  right = 1,  // toward higher x (east), world +x
  up = 2,     // toward lower y (north), world +z
  down = 3,   // toward higher y (south), world -z
};

// One grid cell in `direction`: left (-1, 0), right (1, 0), up (0, -1), down (0, 1).
constexpr Vector2Int GridStep(Direction direction) {
  switch (direction) {
    case Direction::left: return {-1, 0};
    case Direction::right: return {1, 0};
    case Direction::up: return {0, -1};
    case Direction::down: return {0, 1};
  }
  return {0, 0};
}

// "left", "right", "up" or "down".
std::string_view DirectionName(Direction direction);

enum class CarCheckMoveResult : int {
  NotBlock = 0,
  BlockByOneCar = 1,
  BlockByTwoCar = 2,
  BlockByMoreThan2Car = 3,
  BlockByObstalce = 4,
  BlockByOnlyRedGreenBollar = 5,
  BlockByOneCarAndOneBollar = 6,
};

std::string_view CarCheckMoveResultName(CarCheckMoveResult result);

}  // namespace gridlot
