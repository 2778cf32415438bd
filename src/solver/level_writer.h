#pragma once
// The text of a level file, in the format the content loader reads: the limits first, then one
// placement per line, so that shipped levels stay small and diff well.
#include <string>

#include "content/level.h"

namespace gridlot {

std::string LevelToJson(const Level& level);

}  // namespace gridlot
