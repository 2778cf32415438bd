/*
 * Builds a Level from JSON and checks it against the kind catalogues and its own grid.
 * LoadLevelFile reads the text, ParseLevel parses it, and ReadLevel fills the fields, resolves
 * each placement's kind by name and marks its cells on one occupancy grid shared by obstacles and
 * cars. Checks that span the whole level, the VIP count and the car goal, run last because they
 * need the finished car list. Errors are collected along the way, and ParseLevel turns any of them
 * into a single Failure. Placements point into the kinds database, which must outlive the level.
 */
#include <fstream>
#include <sstream>

#include "content/content_loader.h"
#include "content/content_readers.h"
#include "content/grid.h"

namespace gridlot::content_reading {
namespace {

// Bounds the occupancy grid too: at most 64 * 64 = 4096 labels for one level.
constexpr int kLargestGridSide = 64;

std::string CellText(Vector2Int cell) {
  return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// Writes angle only on success. The two tests give different messages: 45 fails the first, while
// 450 is a multiple of 90 and fails the second.
bool ReadAngle(const JsonObjectReader& reader, int& angle) {
  int value = 0;
  if (!reader.Int("angle", value, Presence::Required)) return false;
  if (value % 90 != 0) {
    reader.Error("angle", std::to_string(value) + " is not a multiple of 90");
    return false;
  }
  if (!Grid::IsAcceptedAngle(value)) {
    reader.Error("angle", std::to_string(value) + " is not one of 0, 90, 180, 270, -90, -180, -270");
    return false;
  }
  angle = value;
  return true;
}

// Marks the cells of one placement in `owners` (one label per cell, empty when free).
void MarkFootprint(Vector2Int anchor, int angle, Vector2Int kind_size, Vector2Int grid_size, const std::string& label,
                   const std::string& file, std::vector<std::string>& owners, ContentErrors& errors) {
  // The anchor is always covered; checking it first keeps far-off numbers out of the arithmetic.
  if (!Grid::IsInside(anchor, grid_size)) {
    errors.Add(file, label,
               "footprint reaches cell " + CellText(anchor) + ", outside the " + std::to_string(grid_size.x) + " x " +
                   std::to_string(grid_size.y) + " grid");
    // Nothing is marked for such a placement, so it cannot cause overlap errors on later ones.
    return;
  }
  const std::vector<Vector2Int> cells = Grid::CoveredCells(anchor, angle, kind_size);
  bool reported_outside = false;
  for (Vector2Int cell : cells) {
    if (!Grid::IsInside(cell, grid_size)) {
      // One outside cell is enough to report a placement, but the loop goes on so that its inside
      // cells are still claimed and checked for overlap.
      if (!reported_outside) {
        errors.Add(file, label,
                   "footprint reaches cell " + CellText(cell) + ", outside the " + std::to_string(grid_size.x) +
                       " x " + std::to_string(grid_size.y) + " grid");
        reported_outside = true;
      }
      continue;
    }
    // Cells are stored row by row: on a grid 15 wide, cell (3, 2) is at 2 * 15 + 3 = 33. The
    // inside test above keeps the index within the vector.
    std::string& owner = owners[size_t(cell.y) * size_t(grid_size.x) + size_t(cell.x)];
    // The first placement keeps the cell, so a third one on it is reported against the first, not
    // the second.
    if (!owner.empty())
      errors.Add(file, label, "cell " + CellText(cell) + " is already covered by " + owner);
    else
      owner = label;
  }
}

}  // namespace

// Returns a level even when errors were recorded, possibly with placements left out, so the caller
// must check errors before using it.
Level ReadLevel(const nlohmann::json& document, const std::string& name, const std::string& file,
                const LevelDatabase& kinds, ContentErrors& errors) {
  Level level;
  level.name = name;
  JsonObjectReader reader(document, file, "", errors);
  if (!reader.IsObject()) return level;
  reader.RejectUnknown({"size", "time", "maximumMove", "maximumAmbulanceMove", "specificCarTypeIndex",
                        "specificCarTypeCount", "darkMode", "movableObjects", "obstacles"});

  // A missing size is fine and keeps the 15 x 15 default. Only a size that is present but
  // unreadable makes this false, and IntPair has then recorded the error.
  bool size_ok = reader.IntPair("size", level.size, Presence::Optional) || reader.Member("size", Presence::Optional) == nullptr;
  if (size_ok && (level.size.x < 1 || level.size.y < 1 || level.size.x > kLargestGridSide ||
                  level.size.y > kLargestGridSide)) {
    reader.Error("size", "each side must be 1 to " + std::to_string(kLargestGridSide) + ", found " +
                             CellText(level.size));
    size_ok = false;
  }
  reader.Int("time", level.time, Presence::Optional);
  if (reader.Int("maximumMove", level.maximumMove, Presence::Optional) && level.maximumMove < 1)
    reader.Error("maximumMove", "must be at least 1, found " + std::to_string(level.maximumMove));
  if (reader.Int("maximumAmbulanceMove", level.maximumAmbulanceMove, Presence::Optional) &&
      level.maximumAmbulanceMove < 1)
    reader.Error("maximumAmbulanceMove", "must be at least 1, found " + std::to_string(level.maximumAmbulanceMove));
  reader.Int("specificCarTypeIndex", level.specificCarTypeIndex, Presence::Optional);
  reader.Int("specificCarTypeCount", level.specificCarTypeCount, Presence::Optional);
  reader.Bool("darkMode", level.darkMode, Presence::Optional);

  std::vector<std::string> owners;
  // With a bad size the vector stays empty, and the size_ok tests below skip the footprint checks
  // that would index it.
  if (size_ok) owners.assign(size_t(level.size.x) * size_t(level.size.y), std::string());

  // Obstacles first: a car on an obstacle's cell is reported on the car.
  if (const nlohmann::json* list = reader.Array("obstacles", Presence::Optional)) {
    for (size_t i = 0; i < list->size(); ++i) {
      std::string label = IndexedPath("obstacles", i);
      JsonObjectReader placement_reader((*list)[i], file, label, errors);
      if (!placement_reader.IsObject()) continue;
      placement_reader.RejectUnknown({"kind", "position", "angle"});
      ObstacleData placement;
      std::string kind_name;
      bool ok = placement_reader.String("kind", kind_name, Presence::Required);
      if (ok) {
        placement.obstacle = kinds.FindObstacle(kind_name);
        if (placement.obstacle == nullptr) {
          // Looking in the other catalogue tells a kind put in the wrong list from a misspelt
          // name.
          placement_reader.Error("kind", kinds.FindMovableObject(kind_name) != nullptr
                                             ? "\"" + kind_name + "\" is a car kind, not an obstacle kind"
                                             : "unknown obstacle kind \"" + kind_name + "\"");
          ok = false;
        }
      }
      // The read comes before && ok, so position and angle errors are reported even when the kind
      // is unknown.
      ok = placement_reader.IntPair("position", placement.position, Presence::Required) && ok;
      ok = ReadAngle(placement_reader, placement.angle) && ok;
      // Past this point the kind pointer is set, which the footprint call and the later scans over
      // the level rely on.
      if (!ok) continue;
      if (size_ok)
        MarkFootprint(placement.position, placement.angle, placement.obstacle->size, level.size, label, file, owners,
                      errors);
      // Footprint errors do not drop the placement; they are already recorded and will fail the
      // level.
      level.obstacles.push_back(placement);
    }
  }

  // The car list is required, whereas a level may leave out its obstacles.
  const nlohmann::json* cars = reader.Array("movableObjects", Presence::Required);
  if (cars != nullptr && cars->empty()) reader.Error("movableObjects", "a level needs at least one car");
  if (cars != nullptr) {
    for (size_t i = 0; i < cars->size(); ++i) {
      std::string label = IndexedPath("movableObjects", i);
      JsonObjectReader placement_reader((*cars)[i], file, label, errors);
      if (!placement_reader.IsObject()) continue;
      placement_reader.RejectUnknown({"kind", "position", "angle"});
      MovableObjectData placement;
      std::string kind_name;
      bool ok = placement_reader.String("kind", kind_name, Presence::Required);
      if (ok) {
        placement.movableObject = kinds.FindMovableObject(kind_name);
        if (placement.movableObject == nullptr) {
          placement_reader.Error("kind", kinds.FindObstacle(kind_name) != nullptr
                                             ? "\"" + kind_name + "\" is an obstacle kind, not a car kind"
                                             : "unknown car kind \"" + kind_name + "\"");
          ok = false;
        }
      }
      ok = placement_reader.IntPair("position", placement.position, Presence::Required) && ok;
      ok = ReadAngle(placement_reader, placement.angle) && ok;
      if (!ok) continue;
      if (size_ok)
        MarkFootprint(placement.position, placement.angle, placement.movableObject->size, level.size, label, file,
                      owners, errors);
      level.movableObjects.push_back(placement);
    }
  }

  // Counts accepted placements only, so a VIP car dropped for a bad position or angle is not
  // included.
  int vip_cars = 0;
  for (const MovableObjectData& car : level.movableObjects) vip_cars += car.movableObject->isVIP ? 1 : 0;
  if (vip_cars > 1) reader.Error("movableObjects", "more than one VIP car (" + std::to_string(vip_cars) + ")");

  // Without a goal the index is never looked up, so its default of 0 needs no matching kind.
  if (level.specificCarTypeCount > 0) {
    const MovableObject* goal_kind = kinds.FindMovableObjectByIndex(level.specificCarTypeIndex);
    if (goal_kind == nullptr) {
      reader.Error("specificCarTypeIndex", "no car kind has index " + std::to_string(level.specificCarTypeIndex));
    } else if (cars != nullptr) {
      // Skipped when the car list is missing, which has its own error. A goal of 3 with 2 such
      // cars accepted is reported, since it could not be met.
      int available = int(level.GetMovableObjWithIndex(level.specificCarTypeIndex).size());
      if (available < level.specificCarTypeCount)
        reader.Error("specificCarTypeCount", std::to_string(level.specificCarTypeCount) + " cars of kind \"" +
                                                 goal_kind->name + "\" must leave but the level has " +
                                                 std::to_string(available));
    }
  }
  return level;
}

}  // namespace gridlot::content_reading

namespace gridlot {

// file_label serves both as the level's name and as the prefix of every error. A single recorded
// error fails the whole level, so callers never receive a partly read one.
Result<Level> ContentLoader::ParseLevel(std::string_view json_text, std::string_view file_label,
                                        const LevelDatabase& kinds) {
  ContentErrors errors;
  std::optional<nlohmann::json> document = ParseJsonText(json_text, file_label, errors);
  Level level;
  if (document) level = content_reading::ReadLevel(*document, std::string(file_label), std::string(file_label), kinds, errors);
  if (errors.Count() > 0) {
    std::string message;
    // The newline goes before each message but the first, so the joined text has no blank line at
    // either end.
    for (const std::string& line : errors.All()) message += (message.empty() ? "" : "\n") + line;
    return Failure{message};
  }
  return level;
}

// The error_code overload reports a failed lookup without throwing, and a folder is refused as a
// missing file too. The whole text is then read in binary mode and handed to ParseLevel under the
// path as label.
Result<Level> ContentLoader::LoadLevelFile(const std::filesystem::path& file, const LevelDatabase& kinds) {
  std::string label = file.string();
  std::error_code status_error;
  if (!std::filesystem::is_regular_file(file, status_error)) return Failure{label + ": missing file"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return Failure{label + ": cannot be opened"};
  std::ostringstream text;
  text << in.rdbuf();
  return ParseLevel(text.str(), label, kinds);
}

}  // namespace gridlot
