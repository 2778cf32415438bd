// Index: the curve (sizes, car counts, features by position), the plan of the three lists,
// making the levels on worker threads, and writing the files.
#include "solver/content_shipment.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "content/content_readers.h"
#include "content/json_reader.h"
#include "solver/level_writer.h"
#include "solver/random_source.h"

namespace gridlot {

// Positions must rise from entry to entry: NormalEntry takes the last one before its own position
// as the latest introduction. ShipmentPlan puts each file at the position given here.
const std::vector<FeatureIntroduction>& FeatureIntroductions() {
  static const std::vector<FeatureIntroduction> introductions = {
      {"move", 8, "levels/normal/level_003.json"},      {"time", 16, "levels/normal/level_004.json"},
      {"ambulance", 24, "levels/normal/level_005.json"}, {"vip", 32, "levels/normal/level_006.json"},
      {"bollards", 40, "levels/normal/level_007.json"},  {"goal", 48, "levels/normal/level_008.json"},
      {"robots", 56, "levels/normal/level_009.json"},    {"arrows", 64, "levels/normal/level_010.json"},
      {"dark", 72, "levels/normal/level_011.json"},
  };
  return introductions;
}

namespace {

// A feature is played alone on this many levels after the one that introduces it.
constexpr int kAloneAfterIntroduction = 4;

std::string Numbered(const char* prefix, int position) {
  // The number is padded to three digits: prefix "easy" and position 7 give
  // levels/generated/easy_007.json.
  char name[64];
  std::snprintf(name, sizeof name, "levels/generated/%s_%03d.json", prefix, position);
  return name;
}

// The parse result is taken without a test, so the name must be one LevelFeatures::Parse accepts.
// The callers pass names from FeatureIntroductions.
LevelFeatures Only(const char* feature) { return LevelFeatures::Parse(feature).Value(); }

// How often each feature joins a mixed level, and which ones may go together.
LevelFeatures DrawMix(RandomSource& random, const std::vector<const char*>& available, int count) {
  LevelFeatures features;
  std::vector<const char*> pool = available;
  // Each pick leaves the pool, so no feature is drawn twice, and the loop ends early when count
  // exceeds the pool.
  for (int i = 0; i < count && !pool.empty(); ++i) {
    const size_t pick = size_t(random.Between(0, int(pool.size()) - 1));
    features = [&] {
      LevelFeatures merged = features;
      const LevelFeatures one = Only(pool[pick]);
      merged.moveLimit |= one.moveLimit;
      merged.timeLimit |= one.timeLimit;
      merged.ambulance |= one.ambulance;
      merged.vip |= one.vip;
      merged.bollards |= one.bollards;
      merged.goalKind |= one.goalKind;
      merged.robots |= one.robots;
      merged.arrows |= one.arrows;
      merged.dark |= one.dark;
      return merged;
    }();
    pool.erase(pool.begin() + std::ptrdiff_t(pick));
  }
  // VIP and goal kind do not go together, and VIP wins. A draw of both therefore yields one
  // feature fewer than count asked for.
  if (features.vip) features.goalKind = false;
  return features;
}

int CarsThatFit(Vector2Int size, int cars) {
  // The cap is 0.22 cars per cell, rounded down: 5 by 6 is 30 cells, 30 * 0.55 / 2.5 = 6.6, so at
  // most 6 cars.
  return std::min(cars, int(size.x * size.y * 0.55 / 2.5));
}

// Builds the request for one normal level from its position and the seed alone, so entries do not
// depend on the order in which they are made. ShipmentPlan afterwards replaces the file and
// features where a hand-made level stands.
ShipmentEntry NormalEntry(int position, uint64_t seed) {
  ShipmentEntry entry;
  entry.list = ShippedList::Normal;
  entry.position = position;
  entry.file = Numbered("normal", position);
  // Runs from 0 at position 1 to 1 at the last position, which needs a list of more than one
  // level.
  const double p = double(position - 1) / double(kShippedNormalLevels - 1);
  // Growth is complete at p 0.75: the grid starts at 5 by 6, reaches 15 by 15 there and keeps that
  // size to the end.
  const double grow = std::pow(std::min(1.0, p / 0.75), 0.7);
  GeneratorRequest& request = entry.request;
  // The second argument of Derive keeps the random streams apart: 1 and 2 here for the level and
  // its features, 3 to 6 for the challenges, 7 for retries. A number used twice would tie two
  // streams together.
  request.seed = RandomSource::Derive(seed, 1, uint64_t(position));
  request.progress = p;
  request.size = {int(std::lround(5 + 10 * grow)), int(std::lround(6 + 9 * grow))};
  // Gives 3 cars at p 0 and 45 at p 1, before the adjustments below. Each tenth level gets more
  // and the one after it fewer: 20 cars become 22 at a tenth level and 17 right after it.
  double cars = 3 + 42 * std::pow(p, 0.75);
  entry.hard = position % 10 == 0;
  const bool breather = position % 10 == 1 && position > 1;
  if (entry.hard) cars *= 1.12;
  if (breather) cars *= 0.85;
  request.cars = CarsThatFit(request.size, std::max(3, int(std::lround(cars))));
  // At p 0.5 the base is 0.065, which becomes 0.0975 on a hard level and 0.0325 on a breather. The
  // first five levels get 0.
  request.twist = position < 6 ? 0.0 : (0.03 + 0.07 * p) * (entry.hard ? 1.5 : breather ? 0.5 : 1.0);
  request.attempts = entry.hard ? 10 : 6;
  request.targetScore = 0;
  request.stateBudget = 150'000;

  // Features: introduced ones only; alone right after their introduction, then mixed.
  RandomSource random(RandomSource::Derive(seed, 2, uint64_t(position)));
  // Rings of cars that need a swipe freeing no car: none at first, then one, later two.
  if (position >= 5 && !breather) {
    const double draw = random.Unit();
    // One draw is read against a threshold that depends on p. At p 0.3 a draw of 0.2 gives 2 and a
    // draw of 0.4 gives 1; a hard level then adds one, up to 3.
    request.pinwheels = p < 0.15 ? (draw < 0.5 ? 1 : 0) : p < 0.5 ? (draw < 0.3 ? 2 : 1) : (draw < 0.6 ? 2 : 1);
    if (entry.hard) request.pinwheels = std::min(3, request.pinwheels + 1);
  }
  std::vector<const char*> introduced;
  const FeatureIntroduction* latest = nullptr;
  for (const FeatureIntroduction& introduction : FeatureIntroductions()) {
    // Strictly before: the level that introduces a feature does not count it yet, and ShipmentPlan
    // sets that feature there itself.
    if (introduction.position < position) {
      introduced.push_back(introduction.feature);
      latest = &introduction;
    }
  }
  // With "move" introduced at 8, positions 9 to 12 play it alone, and mixing begins at 13.
  if (latest && position <= latest->position + kAloneAfterIntroduction) {
    request.features = Only(latest->feature);
  } else if (!introduced.empty()) {
    const bool allIntroduced = introduced.size() == FeatureIntroductions().size();
    const double draw = random.Unit();
    // Until all features are introduced, half of the mixed levels get one feature and the others
    // none. After that a draw of 0.1 gives none, 0.5 one, 0.7 two and 0.95 three.
    const int count = allIntroduced ? (draw < 0.2 ? 0 : draw < 0.6 ? 1 : draw < 0.9 ? 2 : 3) : (draw < 0.5 ? 0 : 1);
    request.features = DrawMix(random, introduced, count);
  }
  return entry;
}

// Builds one entry of either challenge list. Each list has its own p from 0 to 1, its own random
// streams and its own curve, so changing one list's curve leaves the other as it was.
ShipmentEntry ChallengeEntry(ShippedList list, int position, uint64_t seed) {
  ShipmentEntry entry;
  entry.list = list;
  entry.position = position;
  const bool easy = list == ShippedList::Easy;
  entry.file = Numbered(easy ? "easy" : "challenge", position);
  const int count = easy ? kShippedEasyChallenges : kShippedChallenges;
  const double p = double(position - 1) / double(count - 1);
  GeneratorRequest& request = entry.request;
  request.seed = RandomSource::Derive(seed, easy ? 4 : 3, uint64_t(position));
  request.stateBudget = 150'000;
  RandomSource random(RandomSource::Derive(seed, easy ? 6 : 5, uint64_t(position)));
  if (easy) {
    // Grows from 6 by 7 with 6 cars to 11 by 12 with 20. The CarsThatFit caps at those two ends
    // are 9 and 29, so they do not bite there.
    request.size = {int(std::lround(6 + 5 * p)), int(std::lround(7 + 5 * p))};
    request.cars = CarsThatFit(request.size, int(std::lround(6 + 14 * p)));
    request.twist = 0.03;
    request.pinwheels = p < 0.3 ? 0 : 1;
    request.moveSlack = p < 0.5 ? 4 : 3;
    request.progress = 0.3 * p;
  } else {
    // Grows from 8 by 9 with 12 cars to 15 by 15 with 42, against caps of 15 and 49. The exponent
    // 1.1 holds the car count back a little in the middle of the list.
    request.size = {int(std::lround(8 + 7 * p)), int(std::lround(9 + 6 * p))};
    request.cars = CarsThatFit(request.size, int(std::lround(12 + 30 * std::pow(p, 1.1))));
    request.twist = 0.05 + 0.05 * p;
    request.pinwheels = p < 0.3 ? 1 : 2;
    request.moveSlack = p < 0.5 ? 1 : 0;
    request.progress = 0.5 + 0.5 * p;
    request.attempts = 8;
  }
  // "move" is left out of the draw because each challenge gets it below anyway; a draw that landed
  // on it would add nothing.
  std::vector<const char*> all;
  for (const FeatureIntroduction& introduction : FeatureIntroductions())
    if (std::string(introduction.feature) != "move") all.push_back(introduction.feature);
  request.features = DrawMix(random, all, easy ? random.Between(0, 1) : random.Between(1, 2));
  request.features.moveLimit = true;  // a challenge is a move budget to keep
  return entry;
}

}  // namespace

// Lists the normal levels first, then the challenges, then the easy ones, each by rising position.
// ShipContent keeps this order in its report, and DatabaseJson appends in it, so it is also the
// order of the shipped lists.
std::vector<ShipmentEntry> ShipmentPlan(uint64_t seed) {
  std::vector<ShipmentEntry> plan;
  std::map<int, const FeatureIntroduction*> introductionAt;
  for (const FeatureIntroduction& introduction : FeatureIntroductions()) introductionAt[introduction.position] = &introduction;
  for (int position = 1; position <= kShippedNormalLevels; ++position) {
    ShipmentEntry entry = NormalEntry(position, seed);
    // Positions 1 and 2 are hand made and have tutorials, as do the introductions from the table.
    // Position 3 is generated but has a tutorial too, written from its own solution.
    if (position == 1 || position == 2) {
      entry.handMadeFile = position == 1 ? "levels/normal/level_001.json" : "levels/normal/level_002.json";
      entry.tutorial = true;
    } else if (auto found = introductionAt.find(position); found != introductionAt.end()) {
      entry.handMadeFile = found->second->handMadeFile;
      // The request does not generate this level, since the file is hand made, but RatingsCsv
      // reads the features from it.
      entry.request.features = Only(found->second->feature);
      entry.tutorial = true;
    } else if (position == 3) {
      entry.tutorial = true;
    }
    // The entry's file becomes the hand-made path, so the database lists that path; ShipContent
    // skips such entries when it writes levels.
    if (!entry.handMadeFile.empty()) entry.file = entry.handMadeFile;
    plan.push_back(std::move(entry));
  }
  for (int position = 1; position <= kShippedChallenges; ++position) {
    ShipmentEntry entry = ChallengeEntry(ShippedList::Challenge, position, seed);
    if (position <= 3) entry.file = entry.handMadeFile = "levels/challenge/challenge_00" + std::to_string(position) + ".json";
    plan.push_back(std::move(entry));
  }
  for (int position = 1; position <= kShippedEasyChallenges; ++position) {
    ShipmentEntry entry = ChallengeEntry(ShippedList::Easy, position, seed);
    if (position <= 3) entry.file = entry.handMadeFile = "levels/easy/easy_00" + std::to_string(position) + ".json";
    plan.push_back(std::move(entry));
  }
  return plan;
}

// Counts by the list's numeric value, so ShippedList must run 0, 1, 2 in the order normal,
// challenge, easy. When two levels searched equally many states, the earlier one is named.
std::string ShipmentReport::Summary() const {
  int counts[3] = {0, 0, 0};
  const ShippedLevel* hardest = nullptr;
  for (const ShippedLevel& shipped : levels) {
    ++counts[int(shipped.entry.list)];
    if (!hardest || shipped.solution.statesStored > hardest->solution.statesStored) hardest = &shipped;
  }
  char text[512];
  std::snprintf(text, sizeof text,
                "shipped %d normal levels, %d challenges, %d easy challenges, %d tutorials in %.1f s; most states "
                "searched: %s (%zu)",
                counts[0], counts[1], counts[2], tutorials, seconds, hardest ? hardest->entry.file.c_str() : "-",
                hardest ? hardest->solution.statesStored : size_t(0));
  return text;
}

namespace {

// These numbers are stored as "direction" in tutorials.json, so changing one alters the swipe that
// a saved tutorial asks for.
int SwipeDirection(Direction direction) {
  switch (direction) {
    case Direction::left: return 0;   // Left
    case Direction::up: return 1;     // Top
    case Direction::right: return 2;  // Right
    case Direction::down: return 3;   // Down
  }
  return 0;
}

// The names equal the keys that DatabaseJson writes, so a row of the ratings can be matched with
// its list.
const char* ListName(ShippedList list) {
  switch (list) {
    case ShippedList::Normal: return "levels";
    case ShippedList::Challenge: return "challenges";
    case ShippedList::Easy: return "challengeEasys";
  }
  return "levels";
}

Status ReadKinds(const std::filesystem::path& assets, LevelDatabase& kinds) {
  ContentErrors errors;
  const std::filesystem::path file = assets / "kinds.json";
  if (std::optional<nlohmann::json> document = ReadJsonFile(file, file.string(), errors))
    content_reading::ReadKinds(*document, file.string(), kinds, errors);
  // Any collected error fails the read, even if part of the kinds was filled in. The errors are
  // joined one per line, so they can all be mended in one go.
  if (errors.Count() == 0) return Status::Ok();
  std::string message;
  for (const std::string& line : errors.All()) message += (message.empty() ? "" : "\n") + line;
  return Failure{message};
}

// The tutorials already in the assets folder, by level path, as JSON text.
std::map<std::string, std::string> ExistingTutorials(const std::filesystem::path& assets) {
  std::map<std::string, std::string> existing;
  std::ifstream in(assets / "tutorials.json");
  if (!in) return existing;
  // Parsing with exceptions off gives a discarded value on bad JSON, which fails the object test
  // below. A broken file thus reads as one without tutorials, and a malformed entry is skipped on
  // its own.
  const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (!document.is_object() || !document.contains("tutorials") || !document["tutorials"].is_array()) return existing;
  for (const nlohmann::json& tutorial : document["tutorials"]) {
    if (!tutorial.is_object() || !tutorial.contains("level") || !tutorial["level"].is_string()) continue;
    std::string steps;
    for (const nlohmann::json& step : tutorial.value("steps", nlohmann::json::array()))
      steps += std::string(steps.empty() ? "" : ",\n") + "        " + step.dump();
    // Rebuilt in the layout TutorialFromPlan uses, so kept and new tutorials look alike in the
    // file. Just the level and its steps are carried over, and a later entry for the same level
    // replaces an earlier one.
    existing[tutorial["level"].get<std::string>()] =
        "    {\n      \"level\": \"" + tutorial["level"].get<std::string>() + "\",\n      \"steps\": [\n" + steps +
        "\n      ]\n    }";
  }
  return existing;
}

std::string TutorialFromPlan(const ShippedLevel& shipped) {
  std::string steps;
  // planCars[i] and plan[i] describe the same swipe, so the two lists must have equal length and
  // order. The tutorial is thus the whole solution, swipe by swipe.
  for (size_t i = 0; i < shipped.solution.planCars.size(); ++i) {
    steps += std::string(i ? ",\n" : "") + "        { \"carId\": " + std::to_string(shipped.solution.planCars[i]) +
             ", \"direction\": " + std::to_string(SwipeDirection(shipped.solution.plan[i].direction)) + " }";
  }
  return "    {\n      \"level\": \"" + shipped.entry.file + "\",\n      \"steps\": [\n" + steps + "\n      ]\n    }";
}

std::string ListJson(const std::vector<std::string>& files) {
  std::string text = "[";
  for (size_t i = 0; i < files.size(); ++i) text += std::string(i ? ",\n    \"" : "\n    \"") + files[i] + "\"";
  // An empty list closes on the same line as "[]", while a filled one puts each file on a line of
  // its own.
  return text + (files.empty() ? "]" : "\n  ]");
}

std::string DatabaseJson(const std::vector<ShippedLevel>& levels) {
  // Indexed by the list's numeric value, as in Summary: 0 normal, 1 challenge, 2 easy.
  std::vector<std::string> lists[3];
  for (const ShippedLevel& shipped : levels) lists[int(shipped.entry.list)].push_back(shipped.entry.file);
  // levels2 swaps neighbours past the introductions, never moving the harder tenth levels.
  std::vector<std::string> variant = lists[0];
  // Index 80 is position 81, so i visits the odd positions. 81 is skipped as the level after a
  // tenth one, 83 swaps with 84, 85 with 86 and 87 with 88, and 89 is skipped because its
  // neighbour is 90. The same pattern repeats in each following ten.
  for (size_t i = 80; i + 1 < variant.size(); i += 2) {
    const int position = int(i) + 1;
    if (position % 10 == 0 || (position + 1) % 10 == 0 || position % 10 == 1) continue;
    std::swap(variant[i], variant[i + 1]);
  }
  // Picks the first and third challenges and the first easy one. A list too short for a pick adds
  // nothing to the result.
  std::vector<std::string> authoring = {lists[1].empty() ? "" : lists[1][0], lists[1].size() > 2 ? lists[1][2] : "",
                                        lists[2].empty() ? "" : lists[2][0]};
  authoring.erase(std::remove(authoring.begin(), authoring.end(), std::string()), authoring.end());
  std::string text = "{\n  \"levelType\": 0,\n";
  text += "  \"levels\": " + ListJson(lists[0]) + ",\n";
  text += "  \"levels1\": " + ListJson(lists[0]) + ",\n";
  text += "  \"levels2\": " + ListJson(variant) + ",\n";
  text += "  \"challenges\": " + ListJson(lists[1]) + ",\n";
  text += "  \"challengeEasys\": " + ListJson(lists[2]) + ",\n";
  text += "  \"challengeTest\": " + ListJson(authoring) + "\n}\n";
  return text;
}

// The feature names joined by "+", which keeps them in one column.
std::string Features(const LevelFeatures& features) {
  std::string names = features.Names();
  std::replace(names.begin(), names.end(), ',', '+');
  return names;
}

std::string RatingsCsv(const std::vector<ShippedLevel>& levels) {
  std::string text =
      "list,position,file,hand made,size,cars,features,optimal swipes,extra swipes,blocked at start,branching,"
      "waiting depth,score,maximumMove,maximumAmbulanceMove,time,states searched\n";
  for (const ShippedLevel& shipped : levels) {
    const Level& level = shipped.level;
    const DifficultyRating& rating = shipped.rating;
    char line[512];
    // The arguments follow the header's columns in order, so a new column has to be added in both
    // places. The size is one column, written like 5x6.
    std::snprintf(line, sizeof line, "%s,%d,%s,%s,%dx%d,%d,%s,%d,%d,%d,%.1f,%d,%.1f,%d,%d,%d,%zu\n",
                  ListName(shipped.entry.list), shipped.entry.position, shipped.entry.file.c_str(),
                  shipped.entry.handMadeFile.empty() ? "no" : "yes", level.size.x, level.size.y,
                  int(level.movableObjects.size()), Features(shipped.entry.request.features).c_str(), rating.optimalSwipes,
                  rating.extraSwipes, rating.blockedAtStart, rating.branching, rating.waitingDepth, rating.score,
                  level.maximumMove, level.maximumAmbulanceMove, level.time, shipped.solution.statesStored);
    text += line;
  }
  return text;
}

Status WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // The text goes to a neighbouring file that is then renamed over the target, so a write that
  // fails leaves the old file in place. Staying in the same folder keeps the rename on one file
  // system.
  const std::filesystem::path temporary = path.string() + ".writing";
  {
    // The inner block closes the stream before the rename, so the text has left its buffer by
    // then.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return Failure{path.string() + ": cannot be written"};
  }
  std::filesystem::rename(temporary, path, error);
  if (error) return Failure{path.string() + ": cannot be written (" + error.message() + ")"};
  return Status::Ok();
}

// One level of the plan: generated (retried with other seeds and, at last, fewer cars) or the
// hand-made file, proven either way.
Result<ShippedLevel> MakeLevel(const ShipmentEntry& entry, const LevelDatabase& kinds,
                               const std::filesystem::path& assets) {
  ShippedLevel shipped;
  shipped.entry = entry;
  if (!entry.handMadeFile.empty()) {
    Result<Level> level = ContentLoader::LoadLevelFile(assets / entry.handMadeFile, kinds);
    if (!level) return Failure{level.ErrorMessage()};
    Level named = level.Value();
    // Named by its path, as a generated level is, so both kinds of level are identified the same
    // way.
    named.name = entry.handMadeFile;
    Result<GeneratedLevel> proven = ProveLevel(named);
    if (!proven) return Failure{proven.ErrorMessage()};
    shipped.level = std::move(named);
    shipped.solution = std::move(proven.Value().solution);
    shipped.rating = proven.Value().rating;
    return shipped;
  }
  std::string lastError;
  for (int retry = 0; retry < 6; ++retry) {
    GeneratorRequest request = entry.request;
    // Each retry's seed comes from the entry's seed and the retry number, so the same plan gives
    // the same levels whatever thread runs them.
    request.seed = RandomSource::Derive(entry.request.seed, 7, uint64_t(retry));
    // The first three tries keep the full count. The next three use 70, 60 and 50 percent: 30 cars
    // become 21, 18 and 15, but not fewer than 3.
    if (retry >= 3) request.cars = std::max(3, request.cars * (10 - retry) / 10);
    Result<GeneratedLevel> generated = GenerateLevel(kinds, request);
    if (!generated) {
      lastError = generated.ErrorMessage();
      continue;
    }
    shipped.level = std::move(generated.Value().level);
    shipped.level.name = entry.file;
    shipped.solution = std::move(generated.Value().solution);
    shipped.rating = generated.Value().rating;
    return shipped;
  }
  return Failure{entry.file + ": " + lastError};
}

}  // namespace

// Works in memory first: the kinds, the plan, the levels on worker threads, then the tutorials.
// The assets folder is changed after all of that has succeeded, so a level that cannot be made
// leaves the shipped content as it was.
Result<ShipmentReport> ShipContent(const ShipmentOptions& options) {
  const auto started = std::chrono::steady_clock::now();
  LevelDatabase kinds;
  if (Status read = ReadKinds(options.assetsFolder, kinds); !read) return Failure{read.ErrorMessage()};
  const std::vector<ShipmentEntry> plan = ShipmentPlan(options.seed);

  // Sized up front with one slot per entry. Each worker writes just to the slots of the indices it
  // took, so no lock is needed, and the results keep the plan's order whichever level finishes
  // first.
  std::vector<std::optional<ShippedLevel>> made(plan.size());
  std::vector<std::string> errors(plan.size());
  std::atomic<size_t> next{0};
  std::atomic<int> done{0};
  auto work = [&] {
    // The atomic increment hands each index to one worker, so slow levels do not hold up the
    // others.
    for (size_t index = next++; index < plan.size(); index = next++) {
      Result<ShippedLevel> level = MakeLevel(plan[index], kinds, options.assetsFolder);
      if (level)
        made[index] = std::move(level.Value());
      else
        errors[index] = level.ErrorMessage();
      // Counted for failures too; otherwise the waiting loop below would not end.
      ++done;
    }
  };
  std::vector<std::thread> workers;
  // Starts one fewer than asked because the thread "own" does the same work: threads 4 gives 3
  // here plus that one, and 1 or less still leaves one worker.
  for (int i = 1; i < options.threads; ++i) workers.emplace_back(work);
  // The calling thread reports progress while it waits for the workers.
  std::thread own(work);
  int reported = -1;
  while (done.load() < int(plan.size())) {
    // The callback runs on the calling thread, so it needs no locking, and it is called when the
    // count has changed since the last look.
    if (options.progress && done.load() != reported) options.progress(reported = done.load(), int(plan.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The joins must come before the results are read: the counter reaching its end does not mean
  // that the threads have finished.
  own.join();
  for (std::thread& worker : workers) worker.join();
  // The loop can end before the last count was reported, so the full count is reported here.
  if (options.progress) options.progress(int(plan.size()), int(plan.size()));

  std::string failures;
  for (const std::string& error : errors)
    if (!error.empty()) failures += (failures.empty() ? "" : "\n") + error;
  if (!failures.empty()) return Failure{failures};

  ShipmentReport report;
  for (std::optional<ShippedLevel>& level : made) report.levels.push_back(std::move(*level));

  // Tutorials: a hand-made one stays; a level marked for one gets its plan.
  const std::map<std::string, std::string> existing = ExistingTutorials(options.assetsFolder);
  std::string tutorials;
  for (const ShippedLevel& shipped : report.levels) {
    std::string text;
    // The kept text is used for hand-made levels alone. A generated level may come out with other
    // cars, so its old car ids would not fit and its tutorial is written again from the new
    // solution.
    if (auto found = existing.find(shipped.entry.file); found != existing.end() && !shipped.entry.handMadeFile.empty())
      text = found->second;
    else if (shipped.entry.tutorial)
      text = TutorialFromPlan(shipped);
    if (text.empty()) continue;
    tutorials += (tutorials.empty() ? "\n" : ",\n") + text;
    ++report.tutorials;
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // A run without writing still returns the full report, with its tutorial count and time.
  if (!options.write) return report;

  std::error_code error;
  // Old generated levels go first, so a level that has left the plan does not linger. The error
  // code keeps a folder that does not exist yet from throwing; WriteFile creates it later.
  for (const auto& file : std::filesystem::directory_iterator(options.assetsFolder / "levels/generated", error))
    if (file.path().extension() == ".json") std::filesystem::remove(file.path(), error);
  for (const ShippedLevel& shipped : report.levels) {
    if (!shipped.entry.handMadeFile.empty()) continue;
    if (Status written = WriteFile(options.assetsFolder / shipped.entry.file, LevelToJson(shipped.level)); !written)
      return Failure{written.ErrorMessage()};
  }
  if (Status written = WriteFile(options.assetsFolder / "tutorials.json", "{\n  \"tutorials\": [" + tutorials + "\n  ]\n}\n");
      !written)
    return Failure{written.ErrorMessage()};
  // Written after the level files, so the new database does not name a generated level before its
  // file is in place.
  if (Status written = WriteFile(options.assetsFolder / "database.json", DatabaseJson(report.levels)); !written)
    return Failure{written.ErrorMessage()};
  if (Status written = WriteFile(options.assetsFolder / "levels/generated/ratings.csv", RatingsCsv(report.levels));
      !written)
    return Failure{written.ErrorMessage()};
  return report;
}

}  // namespace gridlot
