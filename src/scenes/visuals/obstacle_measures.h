#pragma once
// Colours and measures the obstacle models share, full and coarse.
#include <algorithm>

#include "content/obstacle_model.h"
#include "platform/engine/math.h"

namespace gridlot::obstacle_measures {

inline const Color kDarkGrey = Color::FromHex(0x3A3F47);
inline const Color kSteel = Color::FromHex(0xB8BEC6);
inline const Color kHole = Color::FromHex(0x2E3237);
inline const Color kRim = Color::FromHex(0x7C828A);
inline const Color kRobotFace = Color::FromHex(0x263241);
inline const Color kRobotEye = Color::FromHex(0x7CF3FF);
inline const Color kRobotLamp = Color::FromHex(0xFF5A5F);

// Seen from above a robot of the authored proportions covers a third of its cell: it is drawn
// broader (not taller), to read at a glance among the cars while still standing in its cell.
inline constexpr float kRobotBroadening = 1.35f;

inline float RobotScale(const ObstacleModel& model) { return std::max(0.4f, model.height) / 0.8f; }

// The centre of the `index`-th post of a bollard row `size.x` wide.
inline float PostX(int index, Vector2Int size) { return -float(size.x) / 2 + float(index) + 0.5f; }

// The sockets keep the post's colour as a ring round the hole, so a sunk bollard still says
// which colour sleeps there.
inline bool HasColouredSocket(const ObstacleModel& model) {
  return model.startingColor == BollardColor::Green || model.startingColor == BollardColor::Red;
}

// The top of a post; it stays a hair below the ground when sunk by its full height, so
// nothing flickers.
inline float PostTop(const ObstacleModel& model) { return std::max(0.05f, model.height) - 0.012f; }

}  // namespace gridlot::obstacle_measures
