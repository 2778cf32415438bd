#pragma once
// The level database: the three alternative normal lists, the two challenge lists, an
// authoring list, and the car and obstacle kind catalogues. It owns every level and kind;
// lists and placements point into it, so a level's identity is its address.
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "content/game_mode.h"
#include "content/level.h"
#include "content/movable_object.h"
#include "content/obstacle.h"
#include "platform/services/result.h"

namespace gridlot {

class LevelDatabase {
 public:
  LevelDatabase() = default;
  LevelDatabase(const LevelDatabase&) = delete;
  LevelDatabase& operator=(const LevelDatabase&) = delete;
  LevelDatabase(LevelDatabase&&) = default;
  LevelDatabase& operator=(LevelDatabase&&) = default;

  int levelType = 0;  // 0 -> levels, 1 -> levels1, any other value -> levels2
  std::vector<const Level*> levels, levels1, levels2;
  std::vector<const Level*> challenges;      // mode Challenge
  std::vector<const Level*> challengeEasys;  // mode ChallengeEasy
  std::vector<const Level*> challengeTest;   // authoring only
  std::vector<std::unique_ptr<Obstacle>> obstacles;            // obstacle kinds
  std::vector<std::unique_ptr<MovableObject>> movableObjects;  // car kinds
  std::vector<std::unique_ptr<Level>> ownedLevels;  // storage: one entry per level file

  // The normal list that levelType selects.
  const std::vector<const Level*>& SelectedLevels() const;
  int LevelsCount() const { return int(SelectedLevels().size()); }
  const Level* GetLevel(int index) const;  // none outside the selected list
  // The list a game mode plays (NormalLevel: the selected normal list).
  const std::vector<const Level*>& LevelsOfMode(GameMode game_mode) const;

  int ObstaclesCount() const { return int(obstacles.size()); }
  int MovableObjectsCount() const { return int(movableObjects.size()); }
  const Obstacle* GetObstacle(int index) const;  // none outside the catalogue
  const MovableObject* GetMovableObject(int index) const;  // none outside the catalogue
  const Obstacle* FindObstacle(std::string_view name) const;
  const MovableObject* FindMovableObject(std::string_view name) const;
  const MovableObject* FindMovableObjectByIndex(int kind_index) const;
  // Position of the kind in the catalogue (the obstacle-model slot of an environment skin), or -1.
  int ObstacleKindPosition(const Obstacle* kind) const;

  const std::vector<const Level*>& GetChallenges() const { return challenges; }

  // The remote value "LevelUnlockChallenge" as a decimal integer. A value that does not parse
  // is logged and the default 10 is used, so the challenge gates never divide by garbage.
  int getLevelUnlockChallenge() const;
  // levelUnlockChallenge * (index / 5 + 1), integer division; serves both challenge lists.
  static int levelRequiredForChallengeAtIndex(int index, int levelUnlockChallenge);

  // Authoring reports: folder/LevelInfo.csv, ChallengeInfo.csv, ChallengeEasyInfo.csv for
  // levels, challenges and challengeEasys. The error names the file.
  Status PrintLevels(const std::filesystem::path& folder) const;
  Status PrintChallenge(const std::filesystem::path& folder) const;
  Status PrintChallengeEasy(const std::filesystem::path& folder) const;
};

}  // namespace gridlot
