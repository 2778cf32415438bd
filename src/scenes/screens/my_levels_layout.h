#pragma once
// The player's own levels on the home screen: the levels folder read through the game's loader,
// the "My levels" button (shown on the home screen while there is at least one level) and the
// list it opens; a level picked in the list is played by the game controller.
#include <filesystem>
#include <string>
#include <vector>

#include "content/level.h"

namespace gridlot {

class LevelDatabase;
class PopupMyLevelsController;

struct OwnLevel {
  std::string title;  // the file name without ".json"
  Level level;
};

// Every `*.json` of `folder` the loader accepts, by file name. A file it refuses is left out
// with a warning naming the file and the loader's message. No folder: no levels.
std::vector<OwnLevel> LoadOwnLevels(const std::filesystem::path& folder, const LevelDatabase& kinds);

// Builds the button and the list over the game scene when `folder` holds levels; nothing
// otherwise. Returns the list, or null.
PopupMyLevelsController* BuildMyLevels(const std::filesystem::path& folder, const LevelDatabase& kinds,
                                       int sortingOrder = 23);

}  // namespace gridlot
