/*
 * Maps the two enums of the header to fixed text; the returned views point at string literals, so
 * they stay valid for the whole run.
 */
#include "solver/direction.h"

namespace gridlot {

std::string_view DirectionName(Direction direction) {
  switch (direction) {
    case Direction::left: return "left";
    case Direction::right: return "right";
    case Direction::up: return "up";
    case Direction::down: return "down";
  }
  // Reached only by a value outside 0 to 3, such as a cast int; without a `default`, compilers can
  // warn about an unhandled enumerator.
  return "?";
}

std::string_view CarCheckMoveResultName(CarCheckMoveResult result) {
  switch (result) {
    case CarCheckMoveResult::NotBlock: return "NotBlock";
    case CarCheckMoveResult::BlockByOneCar: return "BlockByOneCar";
    case CarCheckMoveResult::BlockByTwoCar: return "BlockByTwoCar";
    case CarCheckMoveResult::BlockByMoreThan2Car: return "BlockByMoreThan2Car";
    case CarCheckMoveResult::BlockByObstalce: return "BlockByObstalce";
    case CarCheckMoveResult::BlockByOnlyRedGreenBollar: return "BlockByOnlyRedGreenBollar";
    case CarCheckMoveResult::BlockByOneCarAndOneBollar: return "BlockByOneCarAndOneBollar";
  }
  // A cast 7 ends here, for example.
  return "?";
}

}  // namespace gridlot
