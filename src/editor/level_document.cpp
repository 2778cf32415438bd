/*
 * Holds the level under edit together with its undo and redo history. Each edit copies the level,
 * changes the copy and passes it to Apply, which writes it as JSON, has the content loader read it
 * back, and swaps it in only if no error remains. Edits tolerate a lot without cars, while
 * Problems and the save path do not. A PlacementRef is a plain position in the car or obstacle
 * list, so deletions and undo can change what it refers to.
 */
#include "editor/level_document.h"

#include <sstream>
#include <system_error>

#include "content/content_loader.h"
#include "content/grid.h"
#include "editor/authoring_files.h"
#include "solver/level_writer.h"

namespace gridlot {
namespace {

// The loader's complaint about a lot without cars; while a level is being built it is the
// one error allowed.
constexpr const char* kNoCarsError = "a level needs at least one car";

// Compares only the end because a loader line can carry more text before the message. The length
// test must come first, or the subtraction would wrap round for a short line.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The angle is normalised before the turn and wrapped after it, so 270 goes to 0 and not to 360.
int QuarterTurnClockwise(int angle) { return (Grid::NormalizedAngle(angle) + 90) % 360; }

}  // namespace

LevelDocument::LevelDocument(const LevelDatabase& kinds, Level level, std::string file_label)
    : kinds_(&kinds), level_(std::move(level)), fileLabel_(std::move(file_label)) {}

// The empty level does not pass through Apply, so a blank document starts unmodified and with no
// undo step.
LevelDocument LevelDocument::Blank(const LevelDatabase& kinds, std::string file_label) {
  return LevelDocument(kinds, Level{}, std::move(file_label));
}

// The path becomes the file label, so later refusals name the file that was opened.
Result<LevelDocument> LevelDocument::Open(const LevelDatabase& kinds, const std::filesystem::path& file) {
  Result<Level> level = ContentLoader::LoadLevelFile(file, kinds);
  if (!level) return Failure{level.ErrorMessage()};
  return LevelDocument(kinds, std::move(level).Value(), file.string());
}

// Checks a level by a round trip through its file format and returns the remaining complaints, or
// an empty string when it is acceptable.
std::string LevelDocument::LoaderErrors(const Level& level, bool allowNoCars) const {
  const Result<Level> read = ContentLoader::ParseLevel(LevelToJson(level), fileLabel_, *kinds_);
  if (read) return {};
  std::istringstream lines(read.ErrorMessage());
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    // Dropping the line, rather than ignoring the whole failure, keeps other errors in force: a
    // lot with no cars and a bad obstacle is still refused for the obstacle.
    if (allowNoCars && EndsWith(line, kNoCarsError)) continue;
    kept += (kept.empty() ? "" : "\n") + line;
  }
  return kept;
}

// The check runs before any member changes, so a refused edit leaves level and history alone. The
// old level is moved onto the undo stack before the candidate takes its place, and the redo steps
// are dropped because they followed from a state now left behind.
Status LevelDocument::Apply(Level candidate) {
  if (std::string errors = LoaderErrors(candidate, true); !errors.empty()) return Failure{errors};
  undo_.push_back(std::move(level_));
  redo_.clear();
  level_ = std::move(candidate);
  modified_ = true;
  return Status::Ok();
}

// The placement stores a pointer to the kind found in the database, which is one reason the
// database must outlive the document. Car kinds are searched first.
Status LevelDocument::Place(const std::string& kind, Vector2Int cell, int angle) {
  Level candidate = level_;
  if (const MovableObject* car = kinds_->FindMovableObject(kind)) {
    candidate.movableObjects.push_back({car, cell, angle});
  } else if (const Obstacle* obstacle = kinds_->FindObstacle(kind)) {
    candidate.obstacles.push_back({obstacle, cell, angle});
  } else {
    return Failure{fileLabel_ + ": no car or obstacle kind is named \"" + kind + "\""};
  }
  return Apply(std::move(candidate));
}

namespace {

// The sign is tested before the cast, since a negative index would turn into a very large size_t.
bool Exists(const Level& level, PlacementRef ref) {
  const size_t count = ref.layer == PlacementRef::Layer::Car ? level.movableObjects.size() : level.obstacles.size();
  return ref.index >= 0 && size_t(ref.index) < count;
}

// Gives messages such as "level.json: movableObjects[4]: no such placement".
Status Missing(const std::string& file, PlacementRef ref) {
  return Failure{file + ": " + (ref.layer == PlacementRef::Layer::Car ? "movableObjects[" : "obstacles[") +
                 std::to_string(ref.index) + "]: no such placement"};
}

}  // namespace

// A missing placement yields a default position, so callers that must tell the difference check
// first, as Move does.
Vector2Int LevelDocument::PositionOf(PlacementRef ref) const {
  if (!Exists(level_, ref)) return {};
  return ref.layer == PlacementRef::Layer::Car ? level_.movableObjects[size_t(ref.index)].position
                                               : level_.obstacles[size_t(ref.index)].position;
}

// Returning early for an unchanged cell also keeps a plain click from adding an undo step or
// marking the level modified.
Status LevelDocument::Move(PlacementRef ref, Vector2Int cell) {
  if (!Exists(level_, ref)) return Missing(fileLabel_, ref);
  if (cell == PositionOf(ref)) return Status::Ok();  // a drag that ends where it began changes nothing
  Level candidate = level_;
  if (ref.layer == PlacementRef::Layer::Car)
    candidate.movableObjects[size_t(ref.index)].position = cell;
  else
    candidate.obstacles[size_t(ref.index)].position = cell;
  return Apply(std::move(candidate));
}

Status LevelDocument::Rotate(PlacementRef ref) {
  if (!Exists(level_, ref)) return Missing(fileLabel_, ref);
  Level candidate = level_;
  // The reference points into the copy, so the level itself stays as it was if Apply refuses the
  // turn.
  int& angle = ref.layer == PlacementRef::Layer::Car ? candidate.movableObjects[size_t(ref.index)].angle
                                                     : candidate.obstacles[size_t(ref.index)].angle;
  angle = QuarterTurnClockwise(angle);
  return Apply(std::move(candidate));
}

// Later placements in the same list move down by one: after car 1 of three is deleted, the former
// car 2 is car 1, and a reference kept from before names another car or none.
Status LevelDocument::Delete(PlacementRef ref) {
  if (!Exists(level_, ref)) return Missing(fileLabel_, ref);
  Level candidate = level_;
  if (ref.layer == PlacementRef::Layer::Car)
    candidate.movableObjects.erase(candidate.movableObjects.begin() + ref.index);
  else
    candidate.obstacles.erase(candidate.obstacles.begin() + ref.index);
  return Apply(std::move(candidate));
}

// Placements keep their cells; whether they still suit the new size is left to the loader's check
// in Apply.
Status LevelDocument::Resize(Vector2Int size) {
  Level candidate = level_;
  candidate.size = size;
  return Apply(std::move(candidate));
}

// The three limits change as one edit, so a single undo restores them together.
Status LevelDocument::SetLimits(int time, int maximumMove, int maximumAmbulanceMove) {
  Level candidate = level_;
  candidate.time = time;
  candidate.maximumMove = maximumMove;
  candidate.maximumAmbulanceMove = maximumAmbulanceMove;
  return Apply(std::move(candidate));
}

Status LevelDocument::SetGoal(int specificCarTypeIndex, int specificCarTypeCount) {
  Level candidate = level_;
  candidate.specificCarTypeIndex = specificCarTypeIndex;
  candidate.specificCarTypeCount = specificCarTypeCount;
  return Apply(std::move(candidate));
}

Status LevelDocument::SetDarkMode(bool dark) {
  Level candidate = level_;
  candidate.darkMode = dark;
  return Apply(std::move(candidate));
}

// Scans every covered cell, not just the placement cell, so any part of a long car finds it. Cars
// are searched first and win over an obstacle on the same cell.
std::optional<PlacementRef> LevelDocument::PlacementAt(Vector2Int cell) const {
  for (size_t i = 0; i < level_.movableObjects.size(); ++i)
    for (Vector2Int covered : Grid::CoveredCells(level_.movableObjects[i]))
      if (covered == cell) return PlacementRef{PlacementRef::Layer::Car, int(i)};
  for (size_t i = 0; i < level_.obstacles.size(); ++i)
    for (Vector2Int covered : Grid::CoveredCells(level_.obstacles[i]))
      if (covered == cell) return PlacementRef{PlacementRef::Layer::Obstacle, int(i)};
  return std::nullopt;
}

// Swaps whole levels between the stacks. No new check is needed, because each stored level was the
// current one before. The level counts as modified afterwards, without a comparison with the saved
// file.
bool LevelDocument::Undo() {
  if (undo_.empty()) return false;
  redo_.push_back(std::move(level_));
  level_ = std::move(undo_.back());
  undo_.pop_back();
  modified_ = true;
  return true;
}

// The mirror of Undo. Unlike Apply it leaves the other redo steps in place, so several can be
// taken in a row.
bool LevelDocument::Redo() {
  if (redo_.empty()) return false;
  undo_.push_back(std::move(level_));
  level_ = std::move(redo_.back());
  redo_.pop_back();
  modified_ = true;
  return true;
}

std::string LevelDocument::Problems() const { return LoaderErrors(level_, false); }

Result<std::string> LevelDocument::SaveText() const {
  // The strict check runs here, so Save fails before it touches the file.
  if (std::string errors = Problems(); !errors.empty()) return Failure{errors};
  return LevelToJson(level_);
}

Status LevelDocument::Save(const std::filesystem::path& file) {
  Result<std::string> text = SaveText();
  if (!text) return Failure{text.ErrorMessage()};
  if (Status written = WriteFileWhole(file, text.Value()); !written) return written;
  // Cleared only after the write has succeeded. The undo and redo stacks are kept, so edits can
  // still be undone after saving.
  modified_ = false;
  return Status::Ok();
}

}  // namespace gridlot
