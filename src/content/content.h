#pragma once
// Everything authored, loaded once at start and read-only afterwards.
#include <filesystem>

#include "content/game_configurations.h"
#include "content/game_information.h"
#include "content/level_database.h"
#include "content/product_database.h"
#include "content/tutorial_database.h"

namespace gridlot {

struct Content {
  Content() = default;
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  std::filesystem::path assetsFolder;
  LevelDatabase levelDatabase;
  GameConfigurations gameConfigurations;
  GameInformation gameInformation;  // its levelDatabase points at the member above
  TutorialDatabase tutorialDatabase;
  ProductDatabase productDatabase;

  int KindsCount() const { return levelDatabase.MovableObjectsCount() + levelDatabase.ObstaclesCount(); }
  int LevelFilesCount() const { return int(levelDatabase.ownedLevels.size()); }
};

}  // namespace gridlot
