#pragma once
// The script language of `gridlot drive`: one command per line, blank lines and lines starting
// with '#' ignored. Parsing checks the form of a line only (numbers, directions, names); whether
// the game can do it is decided when it runs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/services/result.h"
#include "solver/direction.h"

namespace gridlot {

struct DriveCommand {
  enum class Kind { Wait, Settle, Tap, Swipe, Win, Back, Close, Set, Clock, Shot, State };
  Kind kind = Kind::State;
  int line = 0;              // 1-based line of the script
  double seconds = 0;        // wait, clock
  std::string popup;         // tap POPUP/NAME, close POPUP
  std::string name;          // tap NAME, set FIELD, shot FILE
  int index = 0;             // tap NAME#K
  std::string value;         // set FIELD VALUE
  Vector2Int cell;           // swipe X,Y:DIR
  Direction direction = Direction::up;
};

// None for a blank or comment line; the error says what is wrong with the line, without its
// number (the runner adds "line N: ").
Result<std::optional<DriveCommand>> ParseDriveLine(std::string_view text, int line);

// The whole script; stops at the first bad line.
Result<std::vector<DriveCommand>> ParseDriveScript(std::string_view text);

// "line N: " + message, as every failure of a script is reported.
std::string DriveLineError(int line, std::string_view message);

}  // namespace gridlot
