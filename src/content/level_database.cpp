/*
 * Looks up levels and kinds in the lists the database holds, works out the challenge unlock levels
 * and writes the level lists as CSV reports. Lookups hand out plain pointers to objects the
 * database owns, with null or -1 for no match, so results must not outlive it. Name and index
 * searches walk the catalogue in order and return the first match.
 */
#include "content/level_database.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>

#include "content/remote_value_source.h"
#include "platform/services/log.h"

namespace gridlot {

const std::vector<const Level*>& LevelDatabase::SelectedLevels() const {
  if (levelType == 0) return levels;
  if (levelType == 1) return levels1;
  return levels2;
}

// The same index can give another level once levelType changes, since the list is chosen again on
// each call.
const Level* LevelDatabase::GetLevel(int index) const {
  const std::vector<const Level*>& selected = SelectedLevels();
  if (index < 0 || index >= int(selected.size())) return nullptr;
  return selected[size_t(index)];
}

const std::vector<const Level*>& LevelDatabase::LevelsOfMode(GameMode game_mode) const {
  switch (game_mode) {
    case GameMode::Challenge: return challenges;
    case GameMode::ChallengeEasy: return challengeEasys;
    case GameMode::NormalLevel: break;
  }
  // Reached for NormalLevel and also for a value outside the enumerators.
  return SelectedLevels();
}

const Obstacle* LevelDatabase::GetObstacle(int index) const {
  if (index < 0 || index >= ObstaclesCount()) return nullptr;
  return obstacles[size_t(index)].get();
}

const MovableObject* LevelDatabase::GetMovableObject(int index) const {
  if (index < 0 || index >= MovableObjectsCount()) return nullptr;
  return movableObjects[size_t(index)].get();
}

const Obstacle* LevelDatabase::FindObstacle(std::string_view name) const {
  for (const auto& kind : obstacles)
    if (kind->name == name) return kind.get();
  return nullptr;
}

const MovableObject* LevelDatabase::FindMovableObject(std::string_view name) const {
  for (const auto& kind : movableObjects)
    if (kind->name == name) return kind.get();
  return nullptr;
}

// Searches by the authored index field, whereas GetMovableObject takes a position in the
// catalogue; the two numbers need not agree.
const MovableObject* LevelDatabase::FindMovableObjectByIndex(int kind_index) const {
  for (const auto& kind : movableObjects)
    if (kind->index == kind_index) return kind.get();
  return nullptr;
}

// Compares addresses, so a copy of a kind is not found even when its fields are equal.
int LevelDatabase::ObstacleKindPosition(const Obstacle* kind) const {
  for (size_t i = 0; i < obstacles.size(); ++i)
    if (obstacles[i].get() == kind) return int(i);
  return -1;
}

int LevelDatabase::getLevelUnlockChallenge() const {
  std::optional<std::string> text = RemoteValues::Get(kLevelUnlockChallengeKey);
  int value = 0;
  if (text) {
    const char* begin = text->data();
    const char* end = begin + text->size();
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
    if (begin != end && *begin == '+') ++begin;
    auto [stop, error] = std::from_chars(begin, end, value);
    // Requiring stop == end refuses trailing characters: "12a" yields 12 but stops at the "a", so
    // the default is used. Empty text and numbers too large for int also fall through.
    if (error == std::errc() && stop == end && begin != end) return value;
  }
  Log::Warning("LevelDatabase: remote value {} is \"{}\", not a decimal integer; using {}",
               kLevelUnlockChallengeKey, text.value_or("(none)"), kDefaultLevelUnlockChallenge);
  return kDefaultLevelUnlockChallenge;
}

// With levelUnlockChallenge 10, indices 0 to 4 give 10 and indices 5 to 9 give 20.
int LevelDatabase::levelRequiredForChallengeAtIndex(int index, int levelUnlockChallenge) {
  return levelUnlockChallenge * (index / 5 + 1);
}

namespace {

Status WriteLevelInfo(const std::vector<const Level*>& list, const std::filesystem::path& file) {
  std::string text = "Level,Move left,Ambulance Move,Have Vip";
  for (size_t i = 0; i < list.size(); ++i) {
    const Level& level = *list[i];
    // Each row brings its own leading newline, so the file ends without one. Levels are numbered
    // from 1, while list indices start at 0.
    text += "\n" + std::to_string(i + 1) + "," + std::to_string(level.maximumMove) + "," +
            std::to_string(level.maximumAmbulanceMove) + "," + (level.HaveVIP() ? "True" : "False");
  }
  // Binary mode keeps "\n" as a single byte on Windows too; trunc replaces an earlier report.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return Failure{file.string() + ": cannot be opened for writing"};
  out << text;
  // Closing flushes the buffer, so a write error that appears only then is caught by the test
  // below.
  out.close();
  if (!out) return Failure{file.string() + ": write failed"};
  return Status::Ok();
}

}  // namespace

Status LevelDatabase::PrintLevels(const std::filesystem::path& folder) const {
  return WriteLevelInfo(levels, folder / "LevelInfo.csv");
}

Status LevelDatabase::PrintChallenge(const std::filesystem::path& folder) const {
  return WriteLevelInfo(challenges, folder / "ChallengeInfo.csv");
}

Status LevelDatabase::PrintChallengeEasy(const std::filesystem::path& folder) const {
  return WriteLevelInfo(challengeEasys, folder / "ChallengeEasyInfo.csv");
}

}  // namespace gridlot
