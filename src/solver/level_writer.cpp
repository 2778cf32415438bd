/*
 * Builds the JSON by hand in one string: LevelToJson writes the limits, then the cars and the
 * obstacles through Placement. The level's name is not part of the text.
 */
#include "solver/level_writer.h"

#include <string>

namespace gridlot {
namespace {

// The kind goes in unescaped, so its name must hold no quotes or backslashes. Car1x2 at (3, 4)
// with angle 90 ends in "position": [3, 4], "angle": 90}.
std::string Placement(const std::string& kind, Vector2Int position, int angle) {
  return "{\"kind\": \"" + kind + "\", \"position\": [" + std::to_string(position.x) + ", " +
         std::to_string(position.y) + "], \"angle\": " + std::to_string(angle) + "}";
}

}  // namespace

std::string LevelToJson(const Level& level) {
  std::string text = "{\n";
  text += "  \"size\": [" + std::to_string(level.size.x) + ", " + std::to_string(level.size.y) + "],\n";
  text += "  \"time\": " + std::to_string(level.time) + ",\n";
  text += "  \"maximumMove\": " + std::to_string(level.maximumMove) + ",\n";
  text += "  \"maximumAmbulanceMove\": " + std::to_string(level.maximumAmbulanceMove) + ",\n";
  text += "  \"specificCarTypeIndex\": " + std::to_string(level.specificCarTypeIndex) + ",\n";
  text += "  \"specificCarTypeCount\": " + std::to_string(level.specificCarTypeCount) + ",\n";
  text += std::string("  \"darkMode\": ") + (level.darkMode ? "true" : "false") + ",\n";
  text += "  \"movableObjects\": [";
  for (size_t i = 0; i < level.movableObjects.size(); ++i) {
    const MovableObjectData& car = level.movableObjects[i];
    // The comma goes before an entry, not after it, because JSON allows none after the last. The
    // kind is read through its pointer and must be set.
    text += std::string(i ? ",\n    " : "\n    ") + Placement(car.movableObject->name, car.position, car.angle);
  }
  text += level.movableObjects.empty() ? "],\n" : "\n  ],\n";
  text += "  \"obstacles\": [";
  for (size_t i = 0; i < level.obstacles.size(); ++i) {
    const ObstacleData& obstacle = level.obstacles[i];
    text += std::string(i ? ",\n    " : "\n    ") + Placement(obstacle.obstacle->name, obstacle.position, obstacle.angle);
  }
  // The last member of the object, hence no comma after the bracket, unlike the cars above.
  text += level.obstacles.empty() ? "]\n" : "\n  ]\n";
  text += "}\n";
  return text;
}

}  // namespace gridlot
