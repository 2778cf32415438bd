#pragma once
// The shipped levels, made reproducibly from one seed: the plan of every list (which level sits
// where, how big, with which features), the hand-made starter levels kept at their places, the
// generation of the rest in parallel, and the files written: one file per generated level under
// levels/generated/, database.json, tutorials.json and a rating table.
//
// The normal list grows from a 5 x 6 lot with 3 cars to 15 x 15 lots with 40 and more, with a
// harder level every tenth and an easier one after it. Features come one at a time: each first
// appears on a hand-made level with a scripted tutorial, is then played alone for a few levels,
// and later mixes with the others.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/result.h"
#include "solver/level_generator.h"

namespace gridlot {

enum class ShippedList : int { Normal = 0, Challenge = 1, Easy = 2 };

struct ShipmentEntry {
  ShippedList list = ShippedList::Normal;
  int position = 1;              // 1-based place in its list
  std::string handMadeFile;      // a starter level kept as it is (path under the assets folder)
  GeneratorRequest request;      // otherwise, what to generate
  bool tutorial = false;         // gets a scripted tutorial of its whole plan
  bool hard = false;             // a peak of the curve
  std::string file;              // where it ships (path under the assets folder)
};

inline constexpr int kShippedNormalLevels = 440;
inline constexpr int kShippedChallenges = 60;
inline constexpr int kShippedEasyChallenges = 60;

// Every shipped level in list order, normal first. The position at which each feature first
// appears in the normal list is `FeatureIntroductions`.
std::vector<ShipmentEntry> ShipmentPlan(uint64_t seed);
struct FeatureIntroduction {
  const char* feature;  // as LevelFeatures::Parse reads it
  int position;         // normal level that introduces it
  const char* handMadeFile;
};
const std::vector<FeatureIntroduction>& FeatureIntroductions();

struct ShippedLevel {
  ShipmentEntry entry;
  Level level;
  FullSolveResult solution;
  DifficultyRating rating;
};

struct ShipmentReport {
  std::vector<ShippedLevel> levels;  // in plan order
  int tutorials = 0;
  double seconds = 0;
  std::string Summary() const;  // counts, the hardest level, the time taken
};

struct ShipmentOptions {
  std::filesystem::path assetsFolder;
  uint64_t seed = 20261222;
  int threads = 1;
  bool write = true;                                 // false: make and prove only
  std::function<void(int done, int total)> progress;  // called from the calling thread
};

// Makes every level of the plan (generated ones proven, hand-made ones proven as they are),
// then writes the files. Fails, writing nothing, when a level cannot be made or proven.
Result<ShipmentReport> ShipContent(const ShipmentOptions& options);

}  // namespace gridlot
