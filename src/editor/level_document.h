#pragma once
// The level being edited, with every edit checked by the content loader itself: an edit is
// applied to a copy, the copy is written in the shipped format and read back by
// ContentLoader::ParseLevel, and the edit is refused with the loader's own message when the
// reading fails. So the editor can never hold a level the game would reject, and its messages
// are the ones `gridlot check` prints. Every applied edit can be undone and redone.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/level.h"
#include "content/level_database.h"
#include "platform/engine/math.h"
#include "platform/services/result.h"

namespace gridlot {

// One placement of the level: a car (index into movableObjects) or an obstacle (into obstacles).
struct PlacementRef {
  enum class Layer { Car, Obstacle };
  Layer layer = Layer::Car;
  int index = 0;
  bool operator==(const PlacementRef&) const = default;
};

class LevelDocument {
 public:
  // `kinds` must outlive the document; `file_label` starts every refusal message.
  LevelDocument(const LevelDatabase& kinds, Level level, std::string file_label = "level.json");
  // An empty 15 x 15 lot with the default limits.
  static LevelDocument Blank(const LevelDatabase& kinds, std::string file_label = "level.json");
  // Reads a level file through the loader.
  static Result<LevelDocument> Open(const LevelDatabase& kinds, const std::filesystem::path& file);

  const Level& level() const { return level_; }
  const LevelDatabase& kinds() const { return *kinds_; }
  const std::string& fileLabel() const { return fileLabel_; }
  void SetFileLabel(std::string label) { fileLabel_ = std::move(label); }

  // The edits. Each returns the loader's message (and changes nothing) when the level after
  // the edit would not load. `kind` names a car kind or an obstacle kind of the kinds file.
  Status Place(const std::string& kind, Vector2Int cell, int angle);
  Status Move(PlacementRef ref, Vector2Int cell);
  Status Rotate(PlacementRef ref);  // a quarter turn clockwise about the placement cell
  Status Delete(PlacementRef ref);
  Status Resize(Vector2Int size);
  Status SetLimits(int time, int maximumMove, int maximumAmbulanceMove);
  Status SetGoal(int specificCarTypeIndex, int specificCarTypeCount);
  Status SetDarkMode(bool dark);

  // The placement covering a cell (cars above obstacles), if any.
  std::optional<PlacementRef> PlacementAt(Vector2Int cell) const;
  Vector2Int PositionOf(PlacementRef ref) const;

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  bool Undo();
  bool Redo();
  // Changes since the last save or open.
  bool IsModified() const { return modified_; }

  // The level file's text; fails with the loader's message when the level would not load
  // (a lot without cars, for one).
  Result<std::string> SaveText() const;
  // Writes SaveText() to `file` (through a temporary file beside it, so a failed write leaves
  // the old file whole) and clears IsModified().
  Status Save(const std::filesystem::path& file);

  // Why the level cannot be saved as it stands (empty when it can).
  std::string Problems() const;

 private:
  Status Apply(Level candidate);
  // The loader's errors for a level, one per line; `allowNoCars` drops the "at least one car"
  // error, which every level has while its first car is being placed.
  std::string LoaderErrors(const Level& level, bool allowNoCars) const;

  const LevelDatabase* kinds_;
  Level level_;
  std::string fileLabel_;
  std::vector<Level> undo_;
  std::vector<Level> redo_;
  bool modified_ = false;
};

}  // namespace gridlot
