/*
 * Reads the scripted tutorials and ties each to an already loaded level, so the levels must be
 * read first. Each step is checked against the level's cars, so that the tutorial never asks for a
 * swipe the car can't follow. Errors are collected and reading goes on. Steps that fail are left
 * out, and a tutorial without a usable level is not stored.
 */
#include <filesystem>
#include <set>

#include "content/content_readers.h"
#include "content/grid.h"

namespace gridlot::content_reading {

void ReadTutorials(const nlohmann::json& document, const std::string& file,
                   const std::map<std::string, const Level*>& levels_by_path, TutorialDatabase& tutorials,
                   ContentErrors& errors) {
  JsonObjectReader reader(document, file, "", errors);
  if (!reader.IsObject()) return;
  reader.RejectUnknown({"tutorials"});
  const nlohmann::json* list = reader.Array("tutorials", Presence::Required);
  if (list == nullptr) return;
  std::set<const Level*> seen;
  for (size_t i = 0; i < list->size(); ++i) {
    JsonObjectReader tutorial_reader((*list)[i], file, IndexedPath("tutorials", i), errors);
    if (!tutorial_reader.IsObject()) continue;
    tutorial_reader.RejectUnknown({"level", "steps"});
    TutorialInfo tutorial;
    std::string path;
    if (tutorial_reader.String("level", path, Presence::Required)) {
      // Brings the path to one spelling before the lookup, so "levels/./a.json" finds
      // "levels/a.json". The map's keys have to be in the same form.
      path = std::filesystem::path(path).lexically_normal().generic_string();
      auto found = levels_by_path.find(path);
      if (found == levels_by_path.end()) {
        tutorial_reader.Error("level", "\"" + path + "\" is not a level of database.json");
      } else if (found->second != nullptr) {  // a level that failed to load is reported already
        // For a repeated level the pointer stays null, so the first tutorial wins, while the
        // second one's steps are still read for errors.
        if (!seen.insert(found->second).second)
          tutorial_reader.Error("level", "\"" + path + "\" already has a tutorial");
        else
          tutorial.level = found->second;
      }
    }
    const nlohmann::json* steps = tutorial_reader.Array("steps", Presence::Required);
    if (steps != nullptr && steps->empty()) tutorial_reader.Error("steps", "needs at least one step");
    if (steps != nullptr) {
      for (size_t s = 0; s < steps->size(); ++s) {
        JsonObjectReader step_reader((*steps)[s], file, IndexedPath(tutorial_reader.MemberPath("steps"), s), errors);
        if (!step_reader.IsObject()) continue;
        step_reader.RejectUnknown({"carId", "direction"});
        TutorialInfo::TutorialStep step;
        int direction = 0;
        bool ok = step_reader.Int("carId", step.carId, Presence::Required);
        if (step_reader.Int("direction", direction, Presence::Required)) {
          if (direction < 0 || direction > 3) {
            step_reader.Error("direction", std::to_string(direction) + " is not 0 (Left), 1 (Top), 2 (Right) or 3 (Down)");
            ok = false;
          } else {
            step.direction = TutorialInfo::SwipeDirection(direction);
          }
        } else {
          ok = false;
        }
        // Without a level there are no cars to compare with, so only the form of the step has been
        // checked.
        if (ok && tutorial.level != nullptr) {
          int cars = int(tutorial.level->movableObjects.size());
          // Must come before the indexing below. With 5 cars, ids 0 to 4 are accepted.
          if (step.carId < 0 || step.carId >= cars) {
            step_reader.Error("carId", std::to_string(step.carId) + " is not a car of the level (it has " +
                                           std::to_string(cars) + ")");
            ok = false;
          } else {
            // A car only drives along its own axis, so the pointer must show a swipe along it.
            int angle = Grid::NormalizedAngle(tutorial.level->movableObjects[size_t(step.carId)].angle);
            bool lies_north_south = angle == 0 || angle == 180;
            bool swipe_vertical = step.direction == TutorialInfo::SwipeDirection::Top ||
                                  step.direction == TutorialInfo::SwipeDirection::Down;
            // A car at 180 degrees with a Left swipe gives true against false and is reported;
            // with Top or Down it passes.
            if (lies_north_south != swipe_vertical) {
              step_reader.Error("direction", std::string("car ") + std::to_string(step.carId) + " lies " +
                                                 (lies_north_south ? "north-south" : "east-west") +
                                                 " and cannot be swiped that way");
              ok = false;
            }
          }
        }
        // Steps left out close up, so later ones move forward in the sequence.
        if (ok) tutorial.steps.push_back(step);
      }
    }
    // Stored tutorials therefore have a level, and no two from this document share one. Some steps
    // may be absent if errors were reported.
    if (tutorial.level != nullptr) tutorials.tutorials.push_back(std::move(tutorial));
  }
}

}  // namespace gridlot::content_reading
